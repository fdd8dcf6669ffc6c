/*
 * Tests loading of preview images: decoding a well-formed PNG, refusing files that are damaged,
 * truncated, too large, missing or not files at all without bringing the process down, reading
 * width and height straight from the PNG header, and finding a preview file by walking up parent
 * folders. The helpers build damaged byte blocks and nested temporary folder trees, and
 * PreviewFolder and makePngBytes from the browser fixture write the test files.
 * findPreviewFileFrom takes the working directory and module path as arguments, so the walk-up
 * search can be run against temporary trees.
 */
#include "ui/views/PreviewImage.h"
#include "BrowserFixture.h"
#include "support/PaletteFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace vastrel::ui::views::browser;
using namespace vastrel::test;

juce::MemoryBlock truncated(const juce::MemoryBlock& bytes, size_t size)
{
    // Copies at most size bytes. Asking for more than the block holds returns a copy of the whole
    // block.
    return juce::MemoryBlock(bytes.getData(), std::min(size, bytes.getSize()));
}

juce::MemoryBlock withByteFlipped(const juce::MemoryBlock& bytes, size_t offset)
{
    // Works on a copy and inverts every bit of a single byte, so the image data changes while the
    // size and header stay as they were. The offset must lie inside the block.
    auto copy = bytes;
    static_cast<juce::uint8*>(copy.getData())[offset] ^= 0xff;
    return copy;
}

// A folder tree under a temporary root: root/a/b/.../ depth levels deep.
juce::File nestedFolder(const juce::File& root, int depth)
{
    // Folders are named a, b, c and so on, so depth 3 gives root/a/b/c and depth 0 gives root
    // itself.
    auto folder = root;
    for (int i = 0; i < depth; ++i)
        folder = folder.getChildFile(juce::String::charToString(juce::juce_wchar('a' + i)));
    folder.createDirectory();
    return folder;
}

void putPreview(const juce::File& folder, const juce::String& name)
{
    // Places the file at presets/previews/name under the given folder, which is where the lookup
    // looks at each level.
    const auto file = folder.getChildFile("presets").getChildFile("previews").getChildFile(name);
    file.getParentDirectory().createDirectory();
    file.replaceWithText("x");
}
} // namespace

TEST(PreviewImage, DecodesAGoodPngWithItsColours)
{
    const PreviewFolder folder;
    const auto colour = juce::Colour(0x998020c0u);
    // A translucent colour, so the decode has to keep the alpha as well as the channels.
    const auto image = loadPreviewImage(folder.write("good.png", makePngBytes(48, 16, colour)));
    // (premultiplied storage rounds a translucent colour by a step or two)

    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getWidth(), 48);
    EXPECT_EQ(image.getHeight(), 16);
    // The bottom-right pixel is compared with a tolerance of 4 per channel, for the reason given
    // in the comment above.
    EXPECT_TRUE(coloursClose(image.getPixelAt(47, 15), colour, 4)) << image.getPixelAt(47, 15).toDisplayString(true);
}

// Every broken or oversized file gives no image; none of them may take the process down (JUCE's
// own PNG reader does, on the first libpng error).
TEST(PreviewImage, RefusesBrokenAndOversizedFiles)
{
    const PreviewFolder folder;
    const auto good = makePngBytes(64, 32, juce::Colours::orange);
    // Half of the encoded file, used as an offset that falls inside the image data for the
    // truncation and damage cases.
    const auto dataOffset = good.getSize() / 2;

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"not a PNG", juce::MemoryBlock("GIF89a and more text than a header", 34)},
        {"signature only", truncated(good, 8)},
        {"truncated in the header", truncated(good, 20)},
        {"truncated in the image data", truncated(good, dataOffset)},
        {"damaged image data", withByteFlipped(good, dataOffset)},
        {"huge dimensions in the header", withHeaderSize(good, 60000, 60000)},
        {"a whole image wider than the bound", makePngBytes(4096, 8, juce::Colours::orange)},
        {"zero width", withHeaderSize(good, 0, 32)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(loadPreviewImage(folder.write("broken.png", c.bytes)).isValid()) << c.name;

    EXPECT_FALSE(loadPreviewImage(folder.previews().getChildFile("missing.png")).isValid());
    EXPECT_FALSE(loadPreviewImage(folder.previews()).isValid()) << "a folder";

    // The file size is bounded before anything is read.
    EXPECT_TRUE(loadPreviewImage(folder.write("good.png", good)).isValid());
    // The optional limits are tightened so the file is one byte over its allowed size, and the
    // same good bytes must then be refused.
    EXPECT_FALSE(loadPreviewImage(folder.write("good.png", good), {juce::int64(good.getSize()) - 1, 2048}).isValid());
}

TEST(PreviewImage, ReadsTheSizeFromThePngHeader)
{
    const auto png = makePngBytes(480, 160, juce::Colours::black);
    const auto size = readPngSize(png.getData(), png.getSize());
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, juce::Point<int>(480, 160));

    // The width and height fields end at byte 24 of a PNG (8 signature, 4 length, 4 chunk type, 4
    // width, 4 height), so 23 bytes is one byte too short.
    EXPECT_FALSE(readPngSize(png.getData(), 23).has_value());
    EXPECT_FALSE(readPngSize(nullptr, 0).has_value());
    // A width of 0x80000000 is over the PNG maximum of 2^31 - 1, and the size reader refuses it.
    const auto oversized = withHeaderSize(png, 0x80000000u, 1);
    EXPECT_FALSE(readPngSize(oversized.getData(), oversized.getSize()).has_value());
}

TEST(PreviewImage, LookupWalksUpFromTheWorkingDirectoryThenFromTheModule)
{
    const juce::TemporaryFile temporary;
    const auto root = temporary.getFile();
    // deep is eight levels down (root/a/.../h), and the fake module file lives there.
    const auto deep = nestedFolder(root, 8);
    const auto module = deep.getChildFile("Vastrel.so");
    module.replaceWithText("module");
    const auto elsewhere = root.getSiblingFile(root.getFileName() + "-elsewhere");
    elsewhere.createDirectory();

    struct Case
    {
        int previewDepth;       // where presets/previews lies: root/a/b... this deep
        bool fromWorkingFolder; // true: the working directory is `deep`, else the module is in it
        bool found;
    };
    // The working directory and its 5 nearest ancestors; the module's folder and its 6 nearest.
    const Case cases[] = {
        {8, true, true}, {3, true, true}, {2, true, false}, {8, false, true}, {2, false, true}, {1, false, false},
    };
    // Starting from depth 8, five ancestors reach depth 3 from the working directory and six reach
    // depth 2 from the module's folder. That is why depth 2 is the first miss from the working
    // directory and depth 1 the first miss from the module.
    for (const auto& c : cases)
    {
        const auto holder = nestedFolder(root, c.previewDepth);
        putPreview(holder, "p.png");
        // In module cases the working directory is a sibling tree with no previews, so only the
        // module path can find the file. In working-directory cases the module path is empty.
        const auto working = c.fromWorkingFolder ? deep : elsewhere;
        const auto modulePath = c.fromWorkingFolder ? juce::String() : module.getFullPathName();

        const auto found = findPreviewFileFrom("p.png", working, modulePath);
        EXPECT_EQ(found != juce::File(), c.found) << c.previewDepth << (c.fromWorkingFolder ? " working" : " module");
        if (c.found)
        {
            EXPECT_EQ(found, holder.getChildFile("presets/previews/p.png"));
        }
        // Removes this case's preview so that the next case can only find its own.
        holder.getChildFile("presets").deleteRecursively();
    }

    // The working directory wins over the module; an empty name finds nothing.
    putPreview(deep, "p.png");
    putPreview(root, "p.png");
    // With root as the working directory, its own copy is found even though the module's folder
    // also holds one.
    EXPECT_EQ(findPreviewFileFrom("p.png", root, module.getFullPathName()),
              root.getChildFile("presets/previews/p.png"));
    EXPECT_EQ(findPreviewFileFrom("", deep, module.getFullPathName()), juce::File());

    // Both trees were created here as folders, so they are deleted explicitly.
    root.deleteRecursively();
    elsewhere.deleteRecursively();
}
