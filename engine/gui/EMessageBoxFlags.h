// Which answer buttons a message box shows; they combine freely.
#ifndef TARN_GUI_E_MESSAGE_BOX_FLAGS_H
#define TARN_GUI_E_MESSAGE_BOX_FLAGS_H

namespace tarn {
namespace gui {

enum E_MESSAGE_BOX_FLAG
{
    MESSAGE_BOX_OK = 1,
    MESSAGE_BOX_CANCEL = 2,
    MESSAGE_BOX_YES = 4,
    MESSAGE_BOX_NO = 8
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_E_MESSAGE_BOX_FLAGS_H
