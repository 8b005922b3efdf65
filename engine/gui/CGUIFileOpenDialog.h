// The file-open dialog: the working directory's entries, folders entered by a double
// click, and OK, Cancel and close buttons that answer the parent and remove the dialog.
#ifndef TARN_GUI_C_GUI_FILE_OPEN_DIALOG_H
#define TARN_GUI_C_GUI_FILE_OPEN_DIALOG_H

#include "engine/core/tarnString.h"
#include "engine/gui/IGUIFileOpenDialog.h"
#include "engine/gui/dialogParts.h"

namespace tarn {
namespace io {
class IFileList;
class IFileSystem;
} // namespace io
namespace gui {

class IGUIListBox;
class IGUIStaticText;

class CGUIFileOpenDialog : public IGUIFileOpenDialog
{
public:
    // The parent must exist: the dialog is centred in it.
    CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, s32 id);
    ~CGUIFileOpenDialog() override;

    const wchar_t* getFileName() const override { return FileName.c_str(); }

    bool OnEvent(const SEvent& event) override;
    void draw() override;

private:
    void fillListBox();
    bool onGUIEvent(const SEvent::SGUIEvent& event);

    core::stringw FileName;
    SDialogDrag Drag;
    SDialogButtons Buttons;
    IGUIListBox* FileBox;
    IGUIStaticText* FileNameText;
    io::IFileSystem* FileSystem;
    io::IFileList* FileList;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_FILE_OPEN_DIALOG_H
