#pragma once
// The caption of an assignment: what the key picture's tooltip and the editor
// show for a key. "No caption" (std::nullopt) tells the caller to leave the
// key's caption as it was; it is not the same as an empty text.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/keycodes/key_assignment.h"

namespace pinecrest::keycodes {

// Keyboards know M keys; mice know gun presets. Everything else is shared.
enum class CaptionFamily { Keyboard, Mouse };

// Language id -> display text (UTF-8).
using TranslateFn = std::function<std::string(std::string_view languageId)>;

std::optional<std::string> AssignmentCaption(const KeyAssignment& code, const std::vector<std::string>& macroNames,
                                             const TranslateFn& translate,
                                             CaptionFamily family = CaptionFamily::Keyboard);

}  // namespace pinecrest::keycodes
