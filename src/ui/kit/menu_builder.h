#pragma once
// Menus described by a skin file:
//
//   <Menu>
//     <MenuElement name="exit" textId="menu_exit_text"/>
//     <Separator/>
//   </Menu>
//
// Each action carries the element's name as its object name.
#include <QString>

class QMenu;
class QWidget;

namespace pinecrest::ui {

// Null (logged) when the layout is missing or unreadable.
QMenu* BuildMenu(const QString& layoutId, QWidget* parent);

}  // namespace pinecrest::ui
