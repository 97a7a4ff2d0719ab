// The program's long-lived objects, created in the start-up order: the main
// window, then the data module with its connection closed, then the hidden
// options dialog. They are destroyed in the opposite order.
#pragma once

#include <memory>

namespace hl {
class TData1;
}

namespace hl::gui {

class TForm1;
class ToptionsForm;

class ApplicationObjects {
public:
    ApplicationObjects();
    ~ApplicationObjects();
    ApplicationObjects(const ApplicationObjects&) = delete;
    ApplicationObjects& operator=(const ApplicationObjects&) = delete;

    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TData1> Data1;
    std::unique_ptr<ToptionsForm> optionsForm;
};

} // namespace hl::gui
