#pragma once

class frmCreateWiz;

// The process's one development window, or none: the window lives from the first show until
// its unload went through, when it is deleted.
frmCreateWiz *developmentWindow();

// Shows the process's development window. A new one loads the wizard that editorProcess()
// names as it is first shown; one already there is only brought to the front, and keeps the
// wizard it has.
frmCreateWiz *showDevelopmentWindow();
