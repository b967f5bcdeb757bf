#pragma once
// The product name: the single-instance name, the main window title, the tray
// tooltip, the settings scope and the user data folder all use it verbatim.
namespace pinecrest::ui {

inline constexpr char kProductName[] = "NORDA Pinecrest 104";

}  // namespace pinecrest::ui
