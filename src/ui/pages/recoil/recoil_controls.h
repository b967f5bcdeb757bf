#pragma once
// Control names of the mouse's recoil page, as the device layout spells them
// (stored skins rely on the spelling, typos included). Names ending in "_"
// are prefixes of numbered controls.
namespace pinecrest::ui::recoil_controls {

inline constexpr char kPage[] = "recoil_page";
inline constexpr char kSave[] = "shootdate_save_btn";
inline constexpr char kReset[] = "shootdate_reset_btn";
inline constexpr char kImport[] = "shootdate_import_btn";
inline constexpr char kExport[] = "shootdate_export_btn";
inline constexpr char kPrevious[] = "bullet_selected_prev";
inline constexpr char kNext[] = "bullet_selected_next";
inline constexpr char kPattern[] = "shoot_gun_op_";  // 0-3: the pattern being edited
inline constexpr char kPlotShows[] = "bullet_op_";   // 0 the selected pattern, 1 all four
inline constexpr char kInsertPlace[] = "mouse_device_seting_option_";  // 0 after, 1 before, 2 at the end
inline constexpr char kStepList[] = "bullet_list";
inline constexpr char kInsert[] = "bullet_insert_btn";
inline constexpr char kDelete[] = "bullet_delete_btn";
inline constexpr char kMoveX[] = "bullet_x_check";
inline constexpr char kMoveY[] = "bullet_y_check";
inline constexpr char kX[] = "bullet_x_eidt";
inline constexpr char kY[] = "bullet_y_eidt";
inline constexpr char kDelay[] = "bullet_delay_eidt";
inline constexpr char kPlot[] = "recoil_plot";
inline constexpr int kPatternOptions = 4;
inline constexpr int kPlotOptions = 2;
inline constexpr int kInsertOptions = 3;

inline constexpr char kFileFilter[] = "Shoot Files(*.shoot)";

}  // namespace pinecrest::ui::recoil_controls
