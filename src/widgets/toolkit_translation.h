// The toolkit's own texts (the buttons of message boxes, the file and colour dialogs, the
// editing menus of text fields) in Japanese, as the rest of the window is.
#pragma once

class QCoreApplication;

// Installs the toolkit's Japanese translation on the application, whatever the system's locale
// says: the window is Japanese for every user. Returns false when the translation is not
// installed (the dialogs then speak English and the program works all the same).
bool installToolkitTranslation(QCoreApplication& app);
