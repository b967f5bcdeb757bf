#pragma once
// Fills a device page's lighting page from the device: the family's mode list,
// the current lighting record with its mode table, and the audio colours.
namespace pinecrest::devices {
class CUlviraUSBDevice;
}

class QWidget;

namespace pinecrest::ui {

// `page` is the device page (or any container holding its lighting controls).
void ShowLighting(QWidget* page, devices::CUlviraUSBDevice& device);

}  // namespace pinecrest::ui
