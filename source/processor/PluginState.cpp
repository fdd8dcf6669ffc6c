// Persistence: the host's state blob, the same state as XML for presets, and the migration of
// states written by earlier versions. Message thread only.
#include "common/BoundedXml.h"
#include "processor/VastrelAudioProcessor.h"

namespace vastrel
{

namespace
{
const juce::Identifier paramType{"PARAM"};
const juce::Identifier idProperty{"id"};
const juce::Identifier valueProperty{"value"};
const juce::Identifier midiLearnType{"MIDILEARN"};
const juce::Identifier mapType{"MAP"};
const juce::Identifier ccProperty{"cc"};
const juce::Identifier paramProperty{"param"};
const juce::Identifier uiStateType{"UISTATE"};
const juce::Identifier presetNameProperty{"presetName"};
const juce::Identifier presetSourceProperty{"presetSource"};
const juce::Identifier presetDirtyProperty{"presetDirty"};
const juce::Identifier activeViewProperty{"activeView"};

// The blob begins with these four bytes, followed by a 32-bit little-endian text length at offset
// 4, so the XML text starts 8 bytes in.
constexpr char blobMagic[4] = {'V', 'C', '2', '!'};
constexpr int blobHeaderSize = 8;

// A real state is a few kilobytes; anything near this is not one of ours.
constexpr size_t maxStateBytes = 4u << 20;

// Returns null when data is null, holds no more than the header, lacks the magic, or declares a
// length of zero or less. Otherwise the parsed length is the smaller of the declared length and
// the bytes actually present, cut at the first zero. Example: sizeInBytes 108 with a declared
// length of 500 gives 100, and a zero at offset 68 cuts that to 60.
std::unique_ptr<juce::XmlElement> xmlFromBlob(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= blobHeaderSize)
        return nullptr;

    const auto* bytes = static_cast<const char*>(data);
    if (std::memcmp(bytes, blobMagic, sizeof(blobMagic)) != 0)
        return nullptr;

    // Read as int32, a length with its top bit set becomes negative and is rejected below, rather
    // than being taken as a huge size.
    const auto declaredLength = static_cast<juce::int32>(juce::ByteOrder::littleEndianInt(bytes + 4));
    if (declaredLength <= 0)
        return nullptr;

    // sizeInBytes minus the header is positive here, because the first check rejected anything no
    // longer than the header.
    auto length = std::min(static_cast<size_t>(declaredLength), static_cast<size_t>(sizeInBytes - blobHeaderSize));
    // The text ends at its terminating zero when the writer included one within the length.
    length = juce::jmin(length,
                        static_cast<size_t>(std::find(bytes + blobHeaderSize, bytes + blobHeaderSize + length, '\0') -
                                            (bytes + blobHeaderSize)));

    XmlBounds bounds;
    bounds.maxBytes = maxStateBytes;
    return parseBoundedXml(bytes + blobHeaderSize, length, bounds);
}

// The learn map and preset fields travel in the blob but do not belong in the parameter state.
void removeBlobExtras(juce::ValueTree& tree)
{
    // Walks backwards, so removing child i does not shift the children still to be visited.
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild(i).hasType(midiLearnType) || tree.getChild(i).hasType(uiStateType))
            tree.removeChild(i, nullptr);
}

// A missing property gives the fallback. A string is parsed as a number, and text that is not a
// number gives 0 from getDoubleValue. Any other var is converted directly.
double readNumber(const juce::var& value, double fallback)
{
    if (value.isVoid())
        return fallback;
    return value.isString() ? value.toString().getDoubleValue() : static_cast<double>(value);
}
} // namespace

//==============================================================================
juce::ValueTree VastrelAudioProcessor::findParamChild(const juce::ValueTree& tree, const juce::String& parameterID)
{
    // Returns the first child whose id matches, or an invalid tree when there is none; callers
    // test isValid.
    for (const auto& child : tree)
        if (child.hasProperty(idProperty) && child.getProperty(idProperty).toString() == parameterID)
            return child;
    return {};
}

// A new child is added only when the state has none for that parameter, so a state that already
// holds stereoWidth or driveMix keeps its own value.
void VastrelAudioProcessor::migrateLegacyParameters(juce::ValueTree& tree) const
{
    // "stereoMode" ("wide", "mono") became the continuous width.
    if (! findParamChild(tree, "stereoWidth").isValid())
        if (const auto stereoMode = findParamChild(tree, "stereoMode"); stereoMode.isValid())
        {
            juce::ValueTree width(paramType);
            width.setProperty(idProperty, "stereoWidth", nullptr);
            // A stereoMode value of 0 gives width 1.0, and 1 gives 0.0.
            width.setProperty(valueProperty, readNumber(stereoMode.getProperty(valueProperty), 0.0) < 0.5 ? 1.0 : 0.0,
                              nullptr);
            tree.appendChild(width, nullptr);
        }

    // The on/off "driveEnabled" became the dry/wet mix.
    if (! findParamChild(tree, "driveMix").isValid())
        if (const auto driveEnabled = findParamChild(tree, "driveEnabled"); driveEnabled.isValid())
        {
            juce::ValueTree mix(paramType);
            mix.setProperty(idProperty, "driveMix", nullptr);
            // A driveEnabled value of 0.5 or more gives mix 1.0; for example, 0.3 gives 0.0.
            mix.setProperty(valueProperty, readNumber(driveEnabled.getProperty(valueProperty), 0.0) >= 0.5 ? 1.0 : 0.0,
                            nullptr);
            tree.appendChild(mix, nullptr);
        }

    // Each child is a ValueTree handle to the node in the tree, so setProperty below changes the
    // state itself.
    for (auto child : tree)
    {
        if (! child.hasProperty(idProperty) || ! child.hasProperty(valueProperty))
            continue;

        const auto value = static_cast<float>(readNumber(child.getProperty(valueProperty), 0.0));
        if (std::isfinite(value))
            continue;

        // Children hold plain (not normalised) values, so a NaN or infinite value is replaced by
        // the default converted from 0..1. An id that names no parameter is left as it is.
        if (auto* parameter = apvts.getParameter(child.getProperty(idProperty).toString()))
            child.setProperty(valueProperty, parameter->convertFrom0to1(parameter->getDefaultValue()), nullptr);
    }
}

void VastrelAudioProcessor::replaceParameterState(juce::ValueTree tree)
{
    // The parameter state would reset every parameter without a child to its default; a state or
    // preset that does not hold a parameter leaves it at its current value instead.
    for (size_t i = 0; i < parameterList.size(); ++i)
    {
        // Skips list entries that are not ranged parameters, and parameters the tree already
        // holds.
        if (parameterList[i] == nullptr || rawValues[i] == nullptr ||
            findParamChild(tree, parameterList[i]->paramID).isValid())
            continue;

        juce::ValueTree kept(paramType);
        kept.setProperty(idProperty, parameterList[i]->paramID, nullptr);
        kept.setProperty(valueProperty, rawValues[i]->load(std::memory_order_relaxed), nullptr);
        tree.appendChild(kept, nullptr);
    }

    // The flag is raised around replaceState so that DirtyTracker ignores the listener calls the
    // replacement triggers. The release stores pair with its acquire load. Clearing the undo
    // history keeps a load from being undone.
    loadingState.store(true, std::memory_order_release);
    apvts.replaceState(tree);
    undoManager.clearUndoHistory();
    loadingState.store(false, std::memory_order_release);
    undoManager.clearUndoHistory();
}

//==============================================================================
juce::ValueTree VastrelAudioProcessor::buildMidiLearnTree() const
{
    juce::ValueTree learn(midiLearnType);
    for (int controller = 0; controller < numControllers; ++controller)
    {
        // Slots hold -1 when unmapped; a slot with any index outside the list, or pointing at a
        // null entry, is skipped.
        const int index = midiLearnMap[static_cast<size_t>(controller)].load(std::memory_order_relaxed);
        if (index < 0 || index >= static_cast<int>(parameterList.size()) ||
            parameterList[static_cast<size_t>(index)] == nullptr)
            continue;

        juce::ValueTree entry(mapType);
        entry.setProperty(ccProperty, controller, nullptr);
        entry.setProperty(paramProperty, parameterList[static_cast<size_t>(index)]->paramID, nullptr);
        learn.appendChild(entry, nullptr);
    }
    return learn;
}

juce::ValueTree VastrelAudioProcessor::buildUiStateTree() const
{
    juce::ValueTree ui(uiStateType);
    {
        const juce::ScopedLock lock(presetInfoLock);
        // Empty name or source is omitted, and restoreUiState then reads a missing one back as an
        // empty string.
        if (presetName.isNotEmpty())
            ui.setProperty(presetNameProperty, presetName, nullptr);
        if (presetSource.isNotEmpty())
            ui.setProperty(presetSourceProperty, presetSource, nullptr);
    }
    ui.setProperty(presetDirtyProperty, presetDirty.load(std::memory_order_relaxed), nullptr);
    ui.setProperty(activeViewProperty, activeView, nullptr);
    return ui;
}

void VastrelAudioProcessor::getStateInformation(juce::MemoryBlock& destination)
{
    // Values learned since the last timer tick are handed over first, so the copy holds them.
    handOverPendingHostValues();
    auto state = apvts.copyState();

    // Only the children built now are written; stale ones that a loaded preset carried are not.
    removeBlobExtras(state);

    // The learn tree is added only when it has entries. A state without one clears the map on
    // restore, because restoreMidiLearnMap empties the map and an invalid tree has no children to
    // read.
    if (auto learn = buildMidiLearnTree(); learn.getNumChildren() > 0)
        state.appendChild(learn, nullptr);
    state.appendChild(buildUiStateTree(), nullptr);

    if (const auto xml = state.createXml())
        copyXmlToBinary(*xml, destination);
}

void VastrelAudioProcessor::restoreMidiLearnMap(const juce::ValueTree& learn)
{
    for (auto& entry : midiLearnMap)
        entry.store(-1, std::memory_order_relaxed);

    for (const auto& entry : learn)
    {
        if (! entry.hasType(mapType))
            continue;

        // A missing cc gives -1. Out-of-range controllers and unknown parameter ids are dropped. A
        // later entry for the same cc overwrites an earlier one.
        const int controller = entry.hasProperty(ccProperty) ? static_cast<int>(entry.getProperty(ccProperty)) : -1;
        const int index = indexOfParameter(entry.getProperty(paramProperty).toString());
        if (controller >= 0 && controller < numControllers && index >= 0)
            midiLearnMap[static_cast<size_t>(controller)].store(index, std::memory_order_relaxed);
    }
}

void VastrelAudioProcessor::restoreUiState(const juce::ValueTree& ui)
{
    {
        const juce::ScopedLock lock(presetInfoLock);
        presetName = ui.getProperty(presetNameProperty).toString();
        presetSource = ui.getProperty(presetSourceProperty).toString();
    }
    presetDirty.store(static_cast<bool>(ui.getProperty(presetDirtyProperty, false)), std::memory_order_relaxed);
    // When properties are missing, presetDirty falls back to false and activeView to 0.
    activeView = static_cast<int>(ui.getProperty(activeViewProperty, 0));
}

void VastrelAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    const auto xml = xmlFromBlob(data, sizeInBytes);
    if (xml == nullptr)
        return;

    auto tree = juce::ValueTree::fromXml(*xml);
    if (! tree.isValid())
        return;

    // Migration runs on the whole tree before the extras are taken out. The learn map and UI state
    // are restored after replaceParameterState, so the saved dirty flag wins over anything the
    // replacement set.
    migrateLegacyParameters(tree);

    const auto learn = tree.getChildWithName(midiLearnType);
    const auto ui = tree.getChildWithName(uiStateType);
    removeBlobExtras(tree);
    replaceParameterState(tree);

    restoreMidiLearnMap(learn);
    restoreUiState(ui);
    resetVoicesRequested.store(true);
}

//==============================================================================
std::unique_ptr<juce::XmlElement> VastrelAudioProcessor::captureState()
{
    handOverPendingHostValues();
    // Holds the parameter state only: no learn map or UI children are added here, unlike
    // getStateInformation.
    return apvts.copyState().createXml();
}

// Unlike setStateInformation, this neither strips MIDILEARN or UISTATE children nor restores the
// learn map. Any such children in a preset stay in the parameter state until getStateInformation
// removes them. The preset counts as clean once applied.
void VastrelAudioProcessor::applyState(const juce::XmlElement& preset)
{
    auto tree = juce::ValueTree::fromXml(preset);
    if (! tree.isValid())
        return;

    migrateLegacyParameters(tree);
    replaceParameterState(tree);
    presetDirty.store(false, std::memory_order_relaxed);
}
} // namespace vastrel
