#pragma once
// The lighting page's R, G and B edits take free text; these turn it into a
// colour component the device can take, and say what the edit should show
// afterwards, so the page never shows a number it did not store.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/profiles/profile_records.h"

namespace pinecrest::features::lighting {

enum class ColourComponent : uint8_t { Red, Green, Blue };

struct ColourEditValue {
    uint8_t value = 0;
    // The stored value in decimal: what the edit shows once it loses focus.
    std::string text;
};

// Reads an edit's text as a decimal number: above 255 gives 255, empty text,
// a negative number or text without leading digits gives 0. Digits after the
// first non-digit are ignored, and surrounding spaces are allowed.
ColourEditValue ReadColourEdit(std::string_view text);

// One of the effect colour's edits lost focus: the component takes the read
// value and the seven-colour cycle ends, since the user just chose one colour.
// Returns the text the edit shows now.
std::string ApplyColourEdit(profiles::LightInfo& light, ColourComponent component, std::string_view text);

// The audio edits change the colour the page's colour target names (the
// foreground when ColorTypeFlags is set, else the background); their text is
// left as typed. A foreground change that alters the colour ends the audio
// seven-colour cycle, as the audio palette does.
void ApplyAudioColourEdit(profiles::AudioLightInfo& audio, ColourComponent component, std::string_view text);

}  // namespace pinecrest::features::lighting
