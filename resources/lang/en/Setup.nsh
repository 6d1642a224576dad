; The setup's messages in English, for installer/pellarine.nsi (saved as UTF-8). $R9 is the file or
; folder a message names, $R8 the width of another installation.
LangString PellarineRunning ${LANG_ENGLISH} "Pellarine is running. Close it, then click Retry."
LangString FileInUse ${LANG_ENGLISH} "Another program is using $\"$R9$\".$\r$\nClose it, then click Retry."
LangString WriteFailed ${LANG_ENGLISH} "Setup could not write $\"$R9$\". Nothing was changed."
LangString RegistryFailed ${LANG_ENGLISH} "Setup could not register Pellarine with Windows. Nothing was changed."
LangString EarlierInstall ${LANG_ENGLISH} "Pellarine ($R8) is installed in $\"$R9$\".$\r$\nSetup removes it first, so that Pellarine is installed only once."
LangString EarlierRemovalFailed ${LANG_ENGLISH} "The Pellarine in $\"$R9$\" could not be removed. Nothing was installed."
LangString EarlierFolderOpen ${LANG_ENGLISH} "Pellarine is installed in $\"$R9$\". That folder is a link, or users other than administrators may change it or a folder above it, so Setup does not run the uninstaller there with administrator rights. Nothing was installed.$\r$\nUninstall that Pellarine first in Windows' list of installed programs, then run Setup again."
LangString FolderNotTrusted ${LANG_ENGLISH} "Setup does not install Pellarine into $\"$R9$\" or a folder inside it: it is a link to another place (a junction or symbolic link), or users other than administrators own it or may change it. Nothing was installed.$\r$\nChoose another folder, such as one in Program Files, or a new folder, which Setup creates so that only administrators may change it."
LangString RemoveFailed ${LANG_ENGLISH} "$\"$R9$\" could not be removed.$\r$\nPellarine stays in the list of installed programs, so that you can uninstall it again once the file is free."
LangString Width32 ${LANG_ENGLISH} "32-bit"
LangString Width64 ${LANG_ENGLISH} "64-bit"
