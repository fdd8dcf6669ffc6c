/*
 * Builds the editor's top bar. The constructor wires the preset strip and the settings button to
 * optional editor callbacks, attaches the glide and master chips and the legato toggle to their
 * parameters, and registers coalesced listeners that refresh the octave label and the tempo
 * display. Octave presses go through stepOctave, which clamps the move to the choice range and
 * writes only on a real move. The tempo shown is the processor's last host tempo, or the
 * lfoSyncBpm parameter when there is none. Every child's bounds come from the fixed Layout table,
 * and paint draws a hairline, the cached logo, the title and three captions.
 */
#include "ui/Header.h"

#include "presets/EmbeddedResources.h"
#include "processor/VastrelAudioProcessor.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/ValueText.h"
#include "ui/widgets/ModulationWiring.h"

namespace vastrel::ui
{
namespace
{
// Parameter IDs are read through the value tree state. syncListener watches both sync IDs, so a
// change to either one refreshes the tempo display.
const juce::String octaveID{"octave"};
const juce::String syncModeID{"lfo1Sync"};
const juce::String syncTempoID{"lfoSyncBpm"};

constexpr int centreIndex = 2; // "0" of the octave choices
// Passed to formatDecibels as the floor at and below which the master chip reads minus infinity.
constexpr double masterFloorDb = -59.5;
constexpr double glideFloorSeconds = 0.0005;

// paintLogo clips to this square with 12-pixel corners and stretches the cached image into it.
const juce::Rectangle<float> logoArea{8.0f, 26.0f, 44.0f, 44.0f};
constexpr float logoCorner = 12.0f;
// The embedded icon is 1024 pixels square; drawing it at 44 would resample a megapixel at every
// paint. It is scaled once to three times the logo's size, enough for every scale step.
constexpr int logoCacheSize = 132;

juce::String minusSign()
{
    // The character is built from UTF-8 bytes, so it does not depend on the encoding the source
    // file is compiled with.
    return juce::String::fromUTF8("\xe2\x88\x92");
}

const juce::Image& logoImage()
{
    // The image is built once, on the first call, through a static local, which the language
    // initialises once even across threads. A missing or undecodable resource gives an invalid
    // image, and paintLogo then draws nothing.
    static const juce::Image image = []
    {
        int size = 0;
        const auto* data = presets::embeddedResource("icon_1024_png", size);
        if (data == nullptr || size <= 0)
            return juce::Image();
        const auto full = juce::ImageCache::getFromMemory(data, size);
        // The high-quality resample is paid only once, here. 132 is 3 × 44.
        return full.isValid() ? full.rescaled(logoCacheSize, logoCacheSize, juce::Graphics::highResamplingQuality)
                              : juce::Image();
    }();
    return image;
}

void drawCaption(juce::Graphics& g, const char* text, int x)
{
    g.setFont(fontForRole(roleSmallCaption));
    g.setColour(themeColours.text.tertiary);
    // Each caption takes the 22-pixel row above its control, starting at the control's x and 96
    // pixels wide.
    g.drawText(styledText(roleSmallCaption, text), juce::Rectangle<int>(x, 0, 96, 22), juce::Justification::centredLeft,
               true);
}
} // namespace

// The order follows Layout's members: strip, octaveLabel, octaveDown, octaveUp, glide, legato,
// tempo, settings, master. The controls fill y 22 to 66 under the caption row. The exceptions are
// the strip, which spans all 96 pixels, and the octave label, which sits at y 66 beneath the two
// step chips.
const Header::Layout Header::layout{
    {216, 0, 312, 96}, {540, 66, 96, 22}, {540, 22, 44, 44},  {592, 22, 44, 44},  {648, 22, 96, 44},
    {756, 22, 96, 44}, {972, 22, 96, 44}, {1080, 22, 96, 44}, {1188, 22, 96, 44},
};

//==============================================================================
Header::Header(VastrelAudioProcessor& processorToEdit)
    : processor(processorToEdit)
    , parameters(processorToEdit.apvts)
    , octaveDown(minusSign() + "1")
    , tempoDisplay(&processorToEdit.apvts)
    , syncListener(processorToEdit.apvts, {syncModeID, syncTempoID}, [this] { refreshTempo(); })
{
    addAndMakeVisible(navStrip);
    // Each forwards only when the editor has set the callback, so an unwired header ignores the
    // press.
    navStrip.onPrev = [this] { juce::NullCheckedInvocation::invoke(onPrevPreset); };
    navStrip.onNext = [this] { juce::NullCheckedInvocation::invoke(onNextPreset); };
    navStrip.onBrowse = [this] { juce::NullCheckedInvocation::invoke(onBrowse); };

    octaveLabel.setJustificationType(juce::Justification::centred);
    octaveLabel.setColour(juce::Label::textColourId, themeColours.text.secondary);
    octaveLabel.setFont(fontForRole(roleCaption));
    addAndMakeVisible(octaveLabel);

    octaveDown.onClick = [this] { stepOctave(-1); };
    octaveUp.onClick = [this] { stepOctave(1); };
    addAndMakeVisible(octaveDown);
    addAndMakeVisible(octaveUp);

    glideChip.attach(parameters, "glideTime", {});
    glideChip.setDisplayName("Glide amount");
    glideChip.setFormatter(formatGlideTime);
    addAndMakeVisible(glideChip);

    legatoToggle.setTooltip("Legato envelope retriggering");
    addAndMakeVisible(legatoToggle);
    // Without a "legato" parameter the toggle is still shown but changes nothing.
    if (auto* legato = parameters.getParameter("legato"))
        legatoAttachment =
            std::make_unique<juce::ButtonParameterAttachment>(*legato, legatoToggle, parameters.undoManager);

    addAndMakeVisible(tempoDisplay);
    tempoDisplay.setEditable(true);

    masterChip.attach(parameters, "outputGain", {});
    masterChip.setDisplayName("Master volume");
    masterChip.setFormatter(formatMasterGain);
    addAndMakeVisible(masterChip);

    addAndMakeVisible(settingsButton);
    settingsButton.onClick = [this] { juce::NullCheckedInvocation::invoke(onSettings); };

    // With no octave parameter there is no listener. refreshOctaveLabel then shows "OCT 0",
    // because it treats a negative index as the centre.
    if (parameters.getParameter(octaveID) != nullptr)
        octaveListener = std::make_unique<widgets::CoalescedParameterListener>(parameters, juce::StringArray{octaveID},
                                                                               [this] { refreshOctaveLabel(); });

    // These set the initial text and tempo before any listener has fired.
    refreshOctaveLabel();
    refreshTempo();
}

Header::~Header()
{
    // The listeners, the last members, go before the children they refresh.
    legatoAttachment.reset();
}

//==============================================================================
juce::String Header::formatOctaveLabel(int index)
{
    // Index 0 gives "OCT −2", index 3 gives "OCT +1", and index 2 falls through to "OCT 0".
    if (index < centreIndex)
        return "OCT " + minusSign() + juce::String(centreIndex - index);
    if (index > centreIndex)
        return "OCT +" + juce::String(index - centreIndex);
    return "OCT 0";
}

juce::String Header::formatMasterGain(double decibels)
{
    // The range ends at -60 dB, which the output treats as silence: the last half decibel reads so.
    return formatDecibels(decibels, masterFloorDb, false, false, false);
}

juce::String Header::formatGlideTime(double seconds)
{
    return formatTime(seconds, 2, 1, glideFloorSeconds);
}

void Header::refreshOctaveLabel()
{
    const int index = matrix::choiceIndex(parameters, octaveID);
    octaveLabel.setText(formatOctaveLabel(index < 0 ? centreIndex : index), juce::dontSendNotification);
}

void Header::stepOctave(int delta)
{
    // A negative index means the choice could not be read, so the press does nothing.
    const int current = matrix::choiceIndex(parameters, octaveID);
    if (current < 0)
        return;

    const auto* choice = dynamic_cast<juce::AudioParameterChoice*>(parameters.getParameter(octaveID));
    // The move is clamped to the choice list. With five choices, +1 at index 4 gives 4 again, so
    // nothing is written.
    const int target = juce::jlimit(0, choice->choices.size() - 1, current + delta);
    // At either end nothing moves, so no gesture reaches the host.
    if (target != current)
        matrix::setChoiceIndex(parameters, octaveID, target);
}

void Header::refreshTempo()
{
    // Any sync choice above index 0 counts as synced. Index 0 is the only choice that draws the
    // display dim.
    tempoDisplay.setSynced(matrix::choiceIndex(parameters, syncModeID) > 0);

    // The host's tempo as the audio thread last saw it: the play head itself is the audio
    // thread's to ask.
    double tempo = processor.getHostTempo();
    // A tempo of zero or below means the host gave none. The 120 stays only when the lfoSyncBpm
    // parameter cannot be found.
    if (tempo <= 0.0)
    {
        tempo = 120.0;
        if (const auto* syncTempo = parameters.getRawParameterValue(syncTempoID))
            tempo = syncTempo->load();
    }

    // setTempo clamps the value to 40–240 and repaints only when the shown tempo changes.
    tempoDisplay.setTempo(tempo);
}

void Header::showPresetName(const juce::String& name, bool modified)
{
    navStrip.setDisplayName(name, modified);
}

void Header::showPresetPosition(int position, int count)
{
    navStrip.setPosition(position, count);
}

//==============================================================================
void Header::paintLogo(juce::Graphics& g)
{
    const auto& image = logoImage();
    if (! image.isValid())
        return;

    // The saved state restores the clip after the draw, so the rounded clip does not cut into the
    // title or captions painted next.
    const juce::Graphics::ScopedSaveState saved(g);
    juce::Path clip;
    clip.addRoundedRectangle(logoArea, logoCorner);
    g.reduceClipRegion(clip);
    g.drawImage(image, logoArea, juce::RectanglePlacement::stretchToFit);
}

void Header::paint(juce::Graphics& g)
{
    g.setColour(themeColours.border.hair);
    // A one-pixel hairline runs along the bottom edge.
    g.fillRect(0, getHeight() - 1, getWidth(), 1);

    paintLogo(g);

    g.setFont(fontForRole(roleHeaderTitle));
    g.setColour(themeColours.text.primary);
    // The title box covers x 60 to 196, to the right of the logo, which ends at x 52.
    g.drawText(styledText(roleHeaderTitle, "VASTREL"), juce::Rectangle<int>(60, 8, 136, 80),
               juce::Justification::centredLeft, true);

    // Captions line up with their controls' x: 540, 648 and 1188.
    drawCaption(g, "VOICE", layout.octaveDown.getX());
    drawCaption(g, "GLIDE", layout.glide.getX());
    drawCaption(g, "MASTER", layout.master.getX());
}

void Header::resized()
{
    // Nothing here reads getWidth or getHeight, so the header must be sized large enough to hold
    // the table's rectangles.
    navStrip.setBounds(layout.strip);
    octaveLabel.setBounds(layout.octaveLabel);
    octaveDown.setBounds(layout.octaveDown);
    octaveUp.setBounds(layout.octaveUp);
    glideChip.setBounds(layout.glide);
    legatoToggle.setBounds(layout.legato);
    tempoDisplay.setBounds(layout.tempo);
    settingsButton.setBounds(layout.settings);
    masterChip.setBounds(layout.master);
}
} // namespace vastrel::ui
