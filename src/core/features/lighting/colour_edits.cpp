/*
 * Turns the free text of a colour edit into a byte and stores it in a lighting record.
 * ReadColourEdit trims the text, reads an optional sign and the leading digits, and clamps the
 * result to 0-255. It returns the value together with its decimal text. ApplyColourEdit and
 * ApplyAudioColourEdit both call it and write the value through the ComponentOf overloads, which
 * return a reference into the record so the caller assigns in place.
 */
#include "core/features/lighting/colour_edits.h"

#include <cctype>

namespace pinecrest::features::lighting {
namespace {

constexpr int kMaxComponent = 255;

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

uint8_t& ComponentOf(profiles::LightInfo& light, ColourComponent c) {
    switch (c) {
        case ColourComponent::Red:
            return light.Red;
        case ColourComponent::Green:
            return light.Green;
        case ColourComponent::Blue:
            break;
    }
    // Blue, and any value outside the three enumerators, leaves the switch and lands here, so
    // every path returns a reference.
    return light.Blue;
}

uint8_t& ComponentOf(profiles::AudioLightInfo& audio, ColourComponent c) {
    // The flag picks the colour for all three components: set means foreground, clear means
    // background.
    const bool foreground = audio.ColorTypeFlags;
    switch (c) {
        case ColourComponent::Red:
            return foreground ? audio.FgColorR : audio.BkColorR;
        case ColourComponent::Green:
            return foreground ? audio.FgColorG : audio.BkColorG;
        case ColourComponent::Blue:
            break;
    }
    return foreground ? audio.FgColorB : audio.BkColorB;
}

}  // namespace

ColourEditValue ReadColourEdit(std::string_view text) {
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Stop counting once past the limit, so any number of digits is safe.
    int value = 0;
    for (char c : text) {
        if (!IsDigit(c)) break;
        value = value * 10 + (c - '0');
        // Saturating at 256 keeps the next step at most 2569, so no digit string can overflow an
        // int. For example, " 300 " reads 3, then 30, then 300, which becomes 256 and is later
        // clamped to 255.
        if (value > kMaxComponent) {
            value = kMaxComponent + 1;
        }
    }
    // "-5" gives 0, while "+7" gives 7. A lone sign or "12ab" reads as 0 and 12.
    if (negative) value = 0;
    if (value > kMaxComponent) value = kMaxComponent;
    const auto component = static_cast<uint8_t>(value);
    return {component, std::to_string(component)};
}

std::string ApplyColourEdit(profiles::LightInfo& light, ColourComponent component, std::string_view text) {
    ColourEditValue read = ReadColourEdit(text);
    ComponentOf(light, component) = read.value;
    light.MultiColor = false;
    return std::move(read.text);
}

void ApplyAudioColourEdit(profiles::AudioLightInfo& audio, ColourComponent component, std::string_view text) {
    uint8_t& target = ComponentOf(audio, component);
    const uint8_t value = ReadColourEdit(text).value;
    // The reference is taken before the value is read, so the comparison sees the old component.
    // Only a foreground edit that really changes it ends the cycle.
    if (audio.ColorTypeFlags && target != value) audio.SevenColorFlags = false;
    target = value;
}

}  // namespace pinecrest::features::lighting
