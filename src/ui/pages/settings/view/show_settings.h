#pragma once
// Fills a device page's system and DPI controls from the device's current
// profile, without notifications: after the page is built, after the device
// (re)read its profile and after every profile switch. Families without such
// pages are left alone.
class QWidget;

namespace pinecrest::devices {
class CUlviraUSBDevice;
}

namespace pinecrest::ui {

void ShowSystemSettings(QWidget* pageRoot, devices::CUlviraUSBDevice& device);

}  // namespace pinecrest::ui
