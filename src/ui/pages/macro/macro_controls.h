/*
 * Object names that the macro routes and views look up on a device page, kept in one place so the
 * skin layout and the code agree. kPage names the container under which each page's
 * MacroPageHolder is parented and found again. kMenuLayout is a file path, not a control name: the
 * step menu is built from it, and each menu action's object name becomes the item name passed to
 * the menu step helpers.
 */
#pragma once
// Control names of the macro page.
namespace pinecrest::ui::macro_controls {

inline constexpr char kPage[] = "MacroControlItem";
inline constexpr char kNameList[] = "macro_name_list";
inline constexpr char kNameEdit[] = "macro_edit_macroname";
inline constexpr char kStepList[] = "macro_action_list";
inline constexpr char kStepRow[] = "macro_action";
inline constexpr char kDelayEdit[] = "macro_delay";
inline constexpr char kStepTools[] = "macro_action_layout";
inline constexpr char kMoveTools[] = "mouse_move_layout";
inline constexpr char kNameTab[] = "macro_name_tab";
inline constexpr char kStepEdits[] = "macro_tab_macroaction_edit";
inline constexpr char kDelayEdits[] = "macro_tab_macrodelay_edit";
inline constexpr char kAdd[] = "macro_btn_name_add";
inline constexpr char kDelete[] = "macro_btn_name_sub";
inline constexpr char kRename[] = "macro_btn_name_edit";
inline constexpr char kExport[] = "macro_btn_export";
inline constexpr char kImport[] = "macro_btn_import";
inline constexpr char kSave[] = "macro_btn_save";
inline constexpr char kCancel[] = "macro_btn_cancel";
inline constexpr char kUp[] = "macro_btn_up";
inline constexpr char kDown[] = "macro_btn_down";
inline constexpr char kTop[] = "macro_btn_uptop";
inline constexpr char kBottom[] = "macro_btn_downbottom";
inline constexpr char kDeleteStep[] = "macro_btn_delete";
inline constexpr char kDeleteAll[] = "macro_btn_deleteall";
inline constexpr char kStartRecording[] = "macro_btn_starredio";
inline constexpr char kStopRecording[] = "macro_btn_stopredio";
inline constexpr char kConstantTime[] = "macro_check_time";
inline constexpr char kConstantDelay[] = "macro_fixed_time_edit";
inline constexpr char kHookNotice[] = "macro_hook_notice";
// Index i of kMoveEdits and kMoveButtons names the same direction, in the order left, right, up,
// down; the inner array sizes leave room for each name and its terminator.
inline constexpr char kMoveEdits[4][20] = {"mouse_x_left_edit", "mouse_x_right_edit", "mouse_y_up_edit",
                                           "mouse_y_down_edit"};
inline constexpr char kMoveButtons[4][32] = {"macro_inset_moveleftkey_btn", "macro_inset_moverightkey_btn",
                                             "macro_inset_moveupkey_btn", "macro_inset_movedownkey_btn"};
inline constexpr char kMenuLayout[] = "XML\\Menus\\macro_action_menu.xml";

}  // namespace pinecrest::ui::macro_controls
