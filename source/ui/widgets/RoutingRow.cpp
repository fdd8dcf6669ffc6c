/*
 * Builds one modulation-matrix row whose controls read and write the slot's parameters, each
 * looked up by an ID made from the slot number. A click on the source pill opens an asynchronous
 * menu whose pick goes through chooseSource; the amount bar's drag callbacks frame their writes
 * with amountGesture; the clear button resets source and amount. Any write, from here or from the
 * host, reaches the two ParamListeners, which only request the coalesced refresh, and that refresh
 * reruns syncSourcePill and syncAmountBar. layoutFor depends on size alone and is shared by paint
 * and resized, so the drawn slot number and the children agree. HoverRelay forwards pointer moves
 * to notifyHover.
 */
#include "ui/widgets/RoutingRow.h"

#include "processor/ChoiceLists.h"
#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/CrossButton.h"
#include "ui/widgets/ModulationSources.h"

namespace vastrel::ui::widgets
{
namespace
{
// Pixel sizes used by layoutFor, laid out left to right for the fixed columns and right to left
// for the clear and curve columns.
constexpr int inset = 16;
constexpr int slotNumberWidth = 44;
constexpr int slotNumberGap = 12;
constexpr int pillWidth = 132;
constexpr int destinationWidth = 176;
constexpr int columnGap = 8;
constexpr int clearSize = 44;
constexpr int curveWidth = 88;
constexpr int curveHeight = 44;
// Part of the amount bar's width kept out of its track, so the track is the bar's width less this,
// but never under minimumTrackWidth.
constexpr int barTextRoom = 96;
constexpr int minimumTrackWidth = 64;

// Sizes for painting the source pill: padding inside its box, the dot's diameter and the width of
// the column the dot sits in.
constexpr int pillPaddingX = 8;
constexpr int pillPaddingY = 4;
constexpr float pillDotDiameter = 10.0f;
constexpr float pillDotColumn = 18.0f;

// Takes up to `wanted` pixels from what remains and returns what was taken.
int take(int& remaining, int wanted)
{
    // On a narrow row this hands out less than wanted and then zeros. For example, with 30 left
    // and 44 wanted it returns 30 and leaves 0, so later columns get zero width rather than a
    // negative one.
    const int taken = std::min(remaining, wanted);
    remaining -= taken;
    return taken;
}
} // namespace

//==============================================================================
RoutingRow::SourcePill::SourcePill() : juce::Button("Modulation source")
{
    setTitle("Modulation source");
    setHelpText("Choose the source for this modulation slot.");
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

RoutingRow::SourcePill::~SourcePill() = default;

void RoutingRow::SourcePill::showSource(int sourceIndex)
{
    // Out-of-range indices are clamped to the label list. With eight labels, 12 shows the last
    // label (7) and -1 shows "OFF" (0).
    source = juce::jlimit(0, modSourceShortLabels.size() - 1, sourceIndex);
    text = modSourceShortLabels[source];
    repaint();
}

juce::Colour RoutingRow::SourcePill::dotColour() const
{
    // Read now rather than copied when the source changed, so that a theme change recolours the dot.
    if (isModulationSourceIndex(source))
        return sourceColourForKey(modulationSourceKeys[source - 1]);
    return themeColours.text.tertiary;
}

void RoutingRow::SourcePill::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const int w = getWidth();
    const int h = getHeight();
    paintControlBox(g, getLocalBounds().toFloat(), highlighted, down, false, hasKeyboardFocus(false), isEnabled());

    const int innerWidth = std::max(w - 2 * pillPaddingX, 0);
    const int innerHeight = std::max(h - 2 * pillPaddingY, 0);
    // Centres the 10-pixel dot vertically by subtracting half its diameter. For a height of 44,
    // innerHeight is 36 and dotTop is 18 + 4 - 5 = 17, so the dot spans 17 to 27 around the centre
    // line at 22.
    const float dotTop = static_cast<float>(innerHeight) * 0.5f + static_cast<float>(pillPaddingY) - 5.0f;
    const float left = static_cast<float>(pillPaddingX);

    if (isOff())
    {
        g.setColour(themeColours.text.tertiary.withAlpha(static_cast<juce::uint8>(0x66)));
        // The hollow "off" dot is one pixel smaller and moved down half a pixel, so its 1-pixel
        // stroke stays in the filled dot's space.
        g.drawEllipse(left, dotTop + 0.5f, 9.0f, 9.0f, 1.0f);
    }
    else
    {
        g.setColour(dotColour());
        g.fillEllipse(left, dotTop, pillDotDiameter, pillDotDiameter);
    }

    // On a pill narrower than the dot column, the dot takes all of the inner width and the text
    // area shrinks to zero instead of going negative.
    const float dotWidth = std::min(static_cast<float>(innerWidth), pillDotColumn);
    const auto textArea =
        juce::Rectangle<float>(left + dotWidth, static_cast<float>(pillPaddingY),
                               static_cast<float>(innerWidth) - dotWidth, static_cast<float>(innerHeight))
            .toNearestInt();
    g.setColour(isOff() ? themeColours.text.tertiary : themeColours.text.primary);
    g.setFont(fontForRole(roleSourceChip));
    // The final true lets JUCE cut a label that does not fit with an ellipsis.
    g.drawText(text.toUpperCase(), textArea, juce::Justification::centredLeft, true);
}

//==============================================================================
RoutingRow::ParamListener::ParamListener(juce::AudioProcessorParameter& parameterToWatch,
                                         std::function<void()> callbackOnAnyThread)
    : parameter(parameterToWatch), callback(std::move(callbackOnAnyThread))
{
    // Callbacks come on whatever thread changes the parameter, which can be the audio thread, so
    // the callback handed in must be fit to run there.
    parameter.addListener(this);
}

RoutingRow::ParamListener::~ParamListener()
{
    parameter.removeListener(this);
}

void RoutingRow::ParamListener::parameterValueChanged(int, float)
{
    callback();
}

// Only value changes matter to the row; gesture starts and ends are ignored.
void RoutingRow::ParamListener::parameterGestureChanged(int, bool) {}

//==============================================================================
RoutingRow::HoverRelay::~HoverRelay() = default;

void RoutingRow::HoverRelay::mouseMove(const juce::MouseEvent&)
{
    row.notifyHover();
}

void RoutingRow::HoverRelay::mouseEnter(const juce::MouseEvent&)
{
    // mouseEnter is relayed too, so the destination is reported as soon as the pointer arrives and
    // not only after it moves.
    row.notifyHover();
}

//==============================================================================
RoutingRow::Layout RoutingRow::layoutFor(int width, int height, bool withCurveToggle)
{
    Layout layout;
    // Worked example at the default 704 by 88 with a curve toggle: innerWidth is 672 and
    // innerHeight is 56. The slot number is at x 16, the pill at 72, the destination at 212, and
    // 292 pixels remain from left = 396.
    const int innerWidth = std::max(width - 2 * inset, 0);
    const int innerHeight = std::max(height - 2 * inset, 0);
    int remaining = innerWidth;
    int x = inset;

    const int numberWidth = take(remaining, slotNumberWidth);
    layout.slotNumber = {x, inset, numberWidth, innerHeight};
    x += numberWidth + take(remaining, slotNumberGap);

    const int pill = take(remaining, pillWidth);
    layout.sourcePill = {x, inset, pill, innerHeight};
    x += pill + take(remaining, columnGap);

    const int destination = take(remaining, destinationWidth);
    layout.destination = {x, inset, destination, innerHeight};
    x += destination + take(remaining, columnGap);

    // The right-hand columns are taken from the end of what is left; each control sits centred in
    // its column, fixed in size.
    const int left = x;
    // The lambda reads `remaining` by reference after the column's take, so each column starts
    // just after what is still free, and the columns fill inward from the right. It must therefore
    // be called after its take and never before.
    const auto centredInColumn = [&](int columnWidth, int controlWidth, int controlHeight)
    {
        const int columnStart = left + remaining;
        return juce::Rectangle<int>(columnStart + (columnWidth - controlWidth) / 2,
                                    inset + (innerHeight - controlHeight) / 2, controlWidth, controlHeight);
    };

    const int clearColumn = take(remaining, clearSize);
    // In the example the clear column takes 44 of 292, leaving 248, so the button sits at x 644
    // and y 16 + (56 - 44) / 2 = 22, with its right edge at 688, one inset from the row's edge.
    layout.clearButton = centredInColumn(clearColumn, clearSize, clearSize);
    take(remaining, columnGap);

    if (withCurveToggle)
    {
        const int curveColumn = take(remaining, curveWidth);
        // In the example, after the 8-pixel gap the curve column takes 88 of 240, leaving 152, so
        // the toggle sits at x 548 and ends 8 pixels before the clear button.
        layout.curveToggle = centredInColumn(curveColumn, curveWidth, curveHeight);
        take(remaining, columnGap);
    }

    // The bar keeps its full height and at least its own width: when the row is narrow it spreads
    // over its neighbours rather than shrinking its track to nothing.
    const int barWidth = std::max(remaining, BipolarBar::defaultWidth);
    // The final max with 1 keeps the track width positive in every case.
    layout.trackWidth = std::max(std::max(barWidth - barTextRoom, minimumTrackWidth), 1);
    // The offset (remaining - barWidth) / 2 centres the bar in the free span. When barWidth is
    // larger, the offset turns negative and the bar overflows equally on both sides.
    layout.amountBar = {left + (remaining - barWidth) / 2, inset + (innerHeight - BipolarBar::defaultHeight) / 2,
                        barWidth, BipolarBar::defaultHeight};
    return layout;
}

//==============================================================================
RoutingRow::RoutingRow(juce::AudioProcessorValueTreeState& stateToEdit, int slotNumber)
    : state(stateToEdit)
    , slot(slotNumber)
    , slotText(juce::String(slotNumber))
    , refresh(
          [this]
          {
              // Runs on each coalesced refresh; both parts are re-read from their parameters
              // because the listeners do not say which one changed.
              syncSourcePill();
              syncAmountBar();
          })
{
    sourcePill = std::make_unique<SourcePill>();
    // The pill only opens the menu; the source is written later, when a menu item's action runs.
    sourcePill->onClick = [this] { showSourceMenu(); };
    addAndMakeVisible(*sourcePill);

    destinationDropdown = std::make_unique<ChoiceDropdown>(state, parameterID("mod", "Dest"), "Modulation destination");
    addAndMakeVisible(*destinationDropdown);

    wireAmountBar();
    addAndMakeVisible(amountBar);

    // The curve toggle is optional: without a choice parameter under that ID the row has no
    // toggle, and layoutFor is told so through curveToggle being null.
    if (auto* curve = choiceParameter("matrix", "Curve"))
    {
        curveToggle = std::make_unique<SegToggle>(*curve, juce::StringArray{"LIN", "EXP"});
        addAndMakeVisible(*curveToggle);
    }

    buildClearButton();
    addAndMakeVisible(clearButton);

    // Listening starts only after sourcePill exists, because every refresh it requests calls
    // syncSourcePill, which dereferences the pill.
    listenToParameters();

    hoverRelay = std::make_unique<HoverRelay>(*this);
    // The true asks JUCE for events from all nested children as well, so hovering over the
    // dropdown or the bar also reports the destination.
    addMouseListener(hoverRelay.get(), true);

    // Sizing runs resized to place the children; the two sync calls then show the current values
    // without waiting for a parameter change.
    setSize(defaultWidth, defaultHeight);
    syncSourcePill();
    syncAmountBar();
}

RoutingRow::~RoutingRow()
{
    // Both listeners are detached first, so no parameter change can request a refresh while the
    // row's members are being destroyed.
    sourceListener.reset();
    amountListener.reset();
    // The component keeps only a raw pointer to the relay, so the relay is removed before the
    // member that owns it is destroyed.
    removeMouseListener(hoverRelay.get());
}

juce::String RoutingRow::parameterID(const char* prefix, const char* suffix) const
{
    // For slot 3, parameterID("mod", "Source") is "mod3Source" and parameterID("matrix", "Curve")
    // is "matrix3Curve".
    return prefix + slotText + suffix;
}

juce::AudioParameterChoice* RoutingRow::choiceParameter(const char* prefix, const char* suffix) const
{
    // Yields null both when no parameter has that ID and when the one found is not a choice
    // parameter, so every caller checks the result.
    return dynamic_cast<juce::AudioParameterChoice*>(state.getParameter(parameterID(prefix, suffix)));
}

juce::RangedAudioParameter* RoutingRow::amountParameter() const
{
    return state.getParameter(parameterID("mod", "Amount"));
}

void RoutingRow::wireAmountBar()
{
    amountBar.setInteractive();
    // Each callback looks the parameter up again: the row holds no pointer that could go stale.
    amountBar.onDragStart = [this] { amountGesture.begin(amountParameter()); };
    amountBar.onValueChange = [this](float amount)
    {
        if (auto* parameter = amountParameter())
        {
            const auto& range = parameter->getNormalisableRange();
            // The bar reports plain amounts; each is snapped to the range's legal values and then
            // normalised before it is written.
            setNormalisedNotifyingHost(parameter, range.convertTo0to1(range.snapToLegalValue(amount)));
        }
    };
    amountBar.onDragEnd = [this] { amountGesture.end(); };
}

void RoutingRow::buildClearButton()
{
    makeCrossButton(clearButton, "Clear modulation slot",
                    "Set this slot's source to off and its amount to 0; the destination and curve stay as they are.");
    clearButton.onClick = [this] { clearSlot(); };
}

void RoutingRow::listenToParameters()
{
    // Destination and curve need no listener here: their controls follow their parameters.
    const auto requestRefresh = [this] { refresh.request(); };
    if (auto* source = choiceParameter("mod", "Source"))
        sourceListener = std::make_unique<ParamListener>(*source, requestRefresh);
    if (auto* amount = amountParameter())
        amountListener = std::make_unique<ParamListener>(*amount, requestRefresh);
}

juce::PopupMenu RoutingRow::buildSourceMenu()
{
    juce::PopupMenu menu;
    auto* source = choiceParameter("mod", "Source");
    if (source == nullptr)
        return menu;

    const int current = source->getIndex();
    for (int index = 0; index < modSourceShortLabels.size(); ++index)
    {
        juce::PopupMenu::Item item(modSourceShortLabels[index]);
        // Results come only through the action; an item of ID 0 would be ignored by the menu.
        item.itemID = -1;
        item.isTicked = index == current;
        // The menu is shown asynchronously, so the row may be gone before a pick arrives; the
        // SafePointer is null then and the pick is dropped.
        item.action = [safeThis = juce::Component::SafePointer<RoutingRow>(this), index]
        {
            if (safeThis != nullptr)
                safeThis->chooseSource(index);
        };
        menu.addItem(std::move(item));
    }
    return menu;
}

void RoutingRow::showSourceMenu()
{
    // Without a source parameter, buildSourceMenu would return an empty menu, so none is shown.
    if (choiceParameter("mod", "Source") == nullptr)
        return;
    buildSourceMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(sourcePill.get()));
}

void RoutingRow::chooseSource(int index)
{
    auto* source = choiceParameter("mod", "Source");
    if (source == nullptr)
        return;

    // Turns the index into the choice parameter's normalised value. With eight choices, lastIndex
    // is 7 and picking index 3 writes 3 / 7, about 0.43. The max with 1 avoids a division by zero
    // for a list with a single choice.
    const auto lastIndex = std::max(source->choices.size() - 1, 1);
    ParameterGesture gesture;
    gesture.begin(source);
    setNormalisedNotifyingHost(source, static_cast<float>(index) / static_cast<float>(lastIndex));
}

void RoutingRow::clearSlot()
{
    if (auto* source = choiceParameter("mod", "Source"))
    {
        ParameterGesture gesture;
        gesture.begin(source);
        // Normalised 0 is the first choice, index 0, which the pill shows as "OFF".
        setNormalisedNotifyingHost(source, 0.0f);
    }

    if (auto* amount = amountParameter())
    {
        const auto& range = amount->getNormalisableRange();
        ParameterGesture gesture;
        gesture.begin(amount);
        // The plain amount 0 is snapped and normalised; for a range of -1 to 1 this writes 0.5.
        setNormalisedNotifyingHost(amount, range.convertTo0to1(range.snapToLegalValue(0.0f)));
    }
}

void RoutingRow::syncSourcePill()
{
    const auto* source = choiceParameter("mod", "Source");
    // A missing source parameter is shown as "off", which also hides the amount bar.
    const int index = source != nullptr ? source->getIndex() : 0;
    sourcePill->showSource(index);
    // The amount bar is hidden while the source is off, since it then has nothing to scale.
    amountBar.setVisible(index != 0);
    repaint();
}

void RoutingRow::syncAmountBar()
{
    if (const auto* amount = amountParameter())
        amountBar.setValueSilently(amount->convertFrom0to1(amount->getValue()));
}

void RoutingRow::notifyHover()
{
    if (! onDestinationHover)
        return;

    const auto* destination = choiceParameter("mod", "Dest");
    if (destination == nullptr)
        return;

    const int code = destination->getIndex();
    // Destination index 0 means "off" and is never reported.
    if (code >= 1)
        onDestinationHover(code);
}

void RoutingRow::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour(themeColours.bg.surface);
    g.fillRoundedRectangle(bounds, 2.0f);
    g.setColour(themeColours.border.hair);
    g.drawRoundedRectangle(outlineRectangle(bounds), 2.0f, 1.0f);

    const auto layout = layoutFor(getWidth(), getHeight(), curveToggle != nullptr);
    g.setColour(themeColours.text.secondary);
    g.setFont(fontForRole(roleCaption));
    // The slot number is zero-padded to two digits, so slot 3 reads "03", inside the same layout
    // column that resized leaves free.
    g.drawText(juce::String::formatted("%02d", slot), layout.slotNumber, juce::Justification::centredLeft, true);
}

void RoutingRow::resized()
{
    const auto layout = layoutFor(getWidth(), getHeight(), curveToggle != nullptr);
    sourcePill->setBounds(layout.sourcePill);
    destinationDropdown->setBounds(layout.destination);
    if (curveToggle != nullptr)
        curveToggle->setBounds(layout.curveToggle);
    clearButton.setBounds(layout.clearButton);
    // The track width comes from the same layout as the bounds, so the bar's track matches the
    // width it is given.
    amountBar.setTrackWidth(layout.trackWidth);
    amountBar.setBounds(layout.amountBar);
}
} // namespace vastrel::ui::widgets
