#pragma once

namespace cv {

// The extraction settings window as the wizard's pages 10 and 18 open it:
// shown application-modal (with the courier help beside it); the call
// returns when it has closed. Its Save and Cancel choose the wizard's next
// page themselves. The extraction window installs its implementation; until
// one is installed, opening it does nothing and the wizard stays where it is.
class ExtractionHost {
public:
    virtual ~ExtractionHost() = default;

    virtual void showExtractionWindow() = 0;

    // The implementation in use, or null.
    static ExtractionHost* current();
    // Installs an implementation (not owned); nullptr removes it.
    static void install(ExtractionHost* host);
};

} // namespace cv
