; The setup's messages in German, for installer/pellarine.nsi (saved as UTF-8). $R9 is the file or
; folder a message names, $R8 the width of another installation.
LangString PellarineRunning ${LANG_GERMAN} "Pellarine läuft gerade. Schließen Sie es, und klicken Sie dann auf Wiederholen."
LangString FileInUse ${LANG_GERMAN} "Ein anderes Programm verwendet $\"$R9$\".$\r$\nSchließen Sie es, und klicken Sie dann auf Wiederholen."
LangString WriteFailed ${LANG_GERMAN} "Setup konnte $\"$R9$\" nicht schreiben. Es wurde nichts verändert."
LangString RegistryFailed ${LANG_GERMAN} "Setup konnte Pellarine nicht bei Windows anmelden. Es wurde nichts verändert."
LangString EarlierInstall ${LANG_GERMAN} "Pellarine ($R8) ist in $\"$R9$\" installiert.$\r$\nSetup entfernt es zuerst, damit Pellarine nur einmal installiert ist."
LangString EarlierRemovalFailed ${LANG_GERMAN} "Pellarine in $\"$R9$\" konnte nicht entfernt werden. Es wurde nichts installiert."
LangString EarlierFolderOpen ${LANG_GERMAN} "Pellarine ist in $\"$R9$\" installiert. Dieser Ordner ist ein Verweis, oder andere Benutzer als die Administratoren können ihn oder einen Ordner darüber ändern. Darum führt Setup das Deinstallationsprogramm dort nicht mit Administratorrechten aus. Es wurde nichts installiert.$\r$\nDeinstallieren Sie Pellarine zuerst über die Liste der installierten Programme von Windows, und starten Sie Setup dann erneut."
LangString FolderNotTrusted ${LANG_GERMAN} "Setup installiert Pellarine nicht in $\"$R9$\" oder einen Ordner darin: Dieser Ordner ist ein Verweis auf einen anderen Ort (eine Verzeichnisverbindung oder symbolische Verknüpfung), oder er gehört nicht den Administratoren oder andere Benutzer können ihn ändern. Es wurde nichts installiert.$\r$\nWählen Sie einen anderen Ordner, etwa unter „Programme“, oder einen neuen Ordner, den Setup so anlegt, dass nur Administratoren ihn ändern können."
LangString RemoveFailed ${LANG_GERMAN} "$\"$R9$\" konnte nicht entfernt werden.$\r$\nPellarine bleibt in der Liste der installierten Programme, damit Sie es deinstallieren können, sobald die Datei frei ist."
LangString Width32 ${LANG_GERMAN} "32-Bit"
LangString Width64 ${LANG_GERMAN} "64-Bit"
