#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace vastrel::ui::views::browser
{
// Preview images are not embedded: each lives in a folder "presets/previews" that is looked for
// first under the working directory and its five nearest ancestors, then beside the running module
// (the standalone executable or the plug-in's .so) and up to six of its ancestors. A build run from
// the source tree and an installed bundle with a previews folder beside it both find theirs.
// None (a default juce::File) when src is empty or nothing matches.
juce::File findPreviewFile(const juce::String& src);

// The same search from given starting points (the working directory and the module's full path).
juce::File findPreviewFileFrom(const juce::String& src, const juce::File& workingDirectory,
                               const juce::String& modulePath);

// Preview files come from disk and are untrusted: a file above this size, or a PNG whose header
// gives a side above this many pixels, is refused before anything is decoded.
struct PreviewBounds
{
    juce::int64 maxFileBytes = 4 * 1024 * 1024;
    int maxSide = 2048;
};

// Width and height from a PNG's signature and IHDR chunk; none when the bytes do not start a PNG.
std::optional<juce::Point<int>> readPngSize(const void* data, size_t size);

// The decoded image, or a null image when the file is missing, too large, not a PNG, has
// dimensions outside the bounds, or is broken anywhere (truncated, bad checksums, bad data).
juce::Image loadPreviewImage(const juce::File& file, PreviewBounds bounds = {});
} // namespace vastrel::ui::views::browser
