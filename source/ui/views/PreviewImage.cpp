#include "ui/views/PreviewImage.h"

#include <png.h>

#include <cstring>

namespace vastrel::ui::views::browser
{
namespace
{
constexpr int workingDirectoryTries = 6; // the folder and its five nearest ancestors
constexpr int modulePathTries = 8;       // the module file (never a folder), its folder and six ancestors

juce::File previewCandidate(const juce::File& folder, const juce::String& src)
{
    return folder.getChildFile("presets").getChildFile("previews").getChildFile(src);
}

// The path cut at its last separator: the text before it, the root when the separator is the first
// character, or the path itself when it has none.
juce::String parentPathOf(const juce::String& path)
{
    const auto separator = juce::File::getSeparatorChar();
    const int last = path.lastIndexOfChar(separator);
    if (last > 0)
        return path.substring(0, last);
    if (last == 0)
        return juce::String::charToString(separator);
    return path;
}

bool namesSomething(const juce::String& path)
{
    return path.isNotEmpty() && juce::File::isAbsolutePath(path) && juce::File(path).exists();
}

juce::uint32 readBigEndian32(const juce::uint8* bytes)
{
    return (juce::uint32(bytes[0]) << 24) | (juce::uint32(bytes[1]) << 16) | (juce::uint32(bytes[2]) << 8) |
           juce::uint32(bytes[3]);
}

bool withinBounds(juce::Point<int> size, const PreviewBounds& bounds)
{
    return size.x > 0 && size.y > 0 && size.x <= bounds.maxSide && size.y <= bounds.maxSide;
}

// JUCE 7.0.5's own PNG reader, built against the system libpng, jumps into a stack frame that has
// already returned when libpng reports an error, so any broken file would take the host down.
// libpng's simplified reader catches its errors itself and only reports failure.
juce::Image decodePng(const void* data, size_t size, juce::Point<int> expectedSize)
{
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;

    if (png_image_begin_read_from_memory(&png, data, size) == 0)
        return {};

    if (int(png.width) != expectedSize.x || int(png.height) != expectedSize.y)
    {
        png_image_free(&png);
        return {};
    }

#if JUCE_LITTLE_ENDIAN
    png.format = PNG_FORMAT_BGRA; // PixelARGB's byte order in memory
#else
    png.format = PNG_FORMAT_ARGB;
#endif

    juce::Image image(juce::Image::ARGB, expectedSize.x, expectedSize.y, false, juce::SoftwareImageType());
    {
        juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readWrite);
        if (pixels.pixelStride != 4 ||
            png_image_finish_read(&png, nullptr, pixels.data, pixels.lineStride, nullptr) == 0)
        {
            png_image_free(&png);
            return {};
        }

        // The reader gives straight alpha; JUCE's ARGB images hold premultiplied pixels.
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                reinterpret_cast<juce::PixelARGB*>(pixels.getPixelPointer(x, y))->premultiply();
    }
    return image;
}
} // namespace

juce::File findPreviewFileFrom(const juce::String& src, const juce::File& workingDirectory,
                               const juce::String& modulePath)
{
    if (src.isEmpty())
        return {};

    auto folder = workingDirectory;
    for (int i = 0; i < workingDirectoryTries && namesSomething(folder.getFullPathName()); ++i)
    {
        const auto candidate = previewCandidate(folder, src);
        if (candidate.existsAsFile())
            return candidate;
        folder = folder.getParentDirectory();
    }

    auto path = modulePath;
    for (int i = 0; i < modulePathTries && namesSomething(path); ++i)
    {
        const auto candidate = previewCandidate(juce::File(path), src);
        if (candidate.existsAsFile())
            return candidate;
        path = parentPathOf(path);
    }
    return {};
}

juce::File findPreviewFile(const juce::String& src)
{
    if (src.isEmpty())
        return {};

    // On Linux this is the file of the module that holds this code (found with dladdr): the
    // executable of the standalone, the .so inside the VST3 bundle.
    const auto module = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
    return findPreviewFileFrom(src, juce::File::getCurrentWorkingDirectory(), module.getFullPathName());
}

std::optional<juce::Point<int>> readPngSize(const void* data, size_t size)
{
    static constexpr juce::uint8 signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    constexpr size_t headerEnd = 8 + 4 + 4 + 8; // signature, chunk length, "IHDR", width and height

    const auto* bytes = static_cast<const juce::uint8*>(data);
    if (bytes == nullptr || size < headerEnd || std::memcmp(bytes, signature, sizeof(signature)) != 0)
        return std::nullopt;
    if (readBigEndian32(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return std::nullopt;

    const auto width = readBigEndian32(bytes + 16);
    const auto height = readBigEndian32(bytes + 20);
    if (width > 0x7fffffffu || height > 0x7fffffffu)
        return std::nullopt;
    return juce::Point<int>(int(width), int(height));
}

juce::Image loadPreviewImage(const juce::File& file, PreviewBounds bounds)
{
    if (! file.existsAsFile() || file.getSize() > bounds.maxFileBytes)
        return {};

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData(bytes) || juce::int64(bytes.getSize()) > bounds.maxFileBytes)
        return {};

    const auto size = readPngSize(bytes.getData(), bytes.getSize());
    if (! size || ! withinBounds(*size, bounds))
        return {};

    return decodePng(bytes.getData(), bytes.getSize(), *size);
}
} // namespace vastrel::ui::views::browser
