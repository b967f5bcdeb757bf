#pragma once
// Key assignments written and read as short words, for the command line:
//
//     ctrl+a   shift+f5   rctrl+alt+delete   ctrl        a keyboard key, modifiers first
//     mouse:left  mouse:back                              a mouse button
//     media:mute  media:volume-up                         a media or browser key
//     system:sleep   shortcut:copy   dpi:cycle   gun:2    system keys, shortcuts, DPI actions, gun presets
//     macro:NAME  macro:NAME:hold  macro:NAME:x3          a macro by name, how it plays
//     fn  gm  m1 ... m5   none   default
//
// Names are matched without regard to case. The same words come back from
// ReadableAssignment, so what a listing prints can be given back as input.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/keycodes/key_assignment.h"

namespace pinecrest::keycodes {

// Which family's keys are being named: the mouse has DPI actions and gun
// presets, the keyboard neither.
enum class ReadableFamily { Keyboard, Mouse };

struct ReadableParse {
    // The assignment, unless the text asked for the key's default or failed.
    std::optional<KeyAssignment> assignment;
    bool isDefault = false;
    // One line saying what is wrong; empty on success.
    std::string error;
    bool Ok() const { return error.empty(); }
};

// `macroNames` is the device's macro list; a macro assignment carries the
// position of its name there.
ReadableParse ParseReadableAssignment(std::string_view text, ReadableFamily family,
                                      std::span<const std::string> macroNames);

// The words for `code`; an assignment without words is shown as its three
// bytes ("0x15:01:02").
std::string ReadableAssignment(const KeyAssignment& code, std::span<const std::string> macroNames);

// The name of a keyboard key by its factory assignment ("a", "f5", "numenter");
// empty when the code names no key.
std::string KeyboardKeyName(const KeyAssignment& factoryCode);

// The mouse's buttons by position, in the order of its key list.
std::string_view MouseButtonName(size_t position);
inline constexpr size_t kNamedMouseButtons = 11;

}  // namespace pinecrest::keycodes
