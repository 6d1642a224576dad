; The setup's messages in Dutch, for installer/pellarine.nsi (saved as UTF-8). $R9 is the file or
; folder a message names, $R8 the width of another installation.
; The button the first two name is the one Windows shows in Dutch: Opnieuw.
LangString PellarineRunning ${LANG_DUTCH} "Pellarine is actief. Sluit het programma en kies dan Opnieuw."
LangString FileInUse ${LANG_DUTCH} "Een ander programma gebruikt $R9.$\r$\nSluit dat programma en kies dan Opnieuw."
LangString WriteFailed ${LANG_DUTCH} "Setup kon $R9 niet schrijven. Er is niets gewijzigd."
LangString RegistryFailed ${LANG_DUTCH} "Setup kon Pellarine niet bij Windows registreren. Er is niets gewijzigd."
LangString EarlierInstall ${LANG_DUTCH} "Pellarine ($R8) is geïnstalleerd in $R9.$\r$\nSetup verwijdert het eerst, zodat Pellarine maar één keer geïnstalleerd is."
LangString EarlierRemovalFailed ${LANG_DUTCH} "Pellarine in $R9 kon niet worden verwijderd. Er is niets geïnstalleerd."
LangString EarlierFolderOpen ${LANG_DUTCH} "Pellarine is geïnstalleerd in $R9, een map buiten “Program Files” die andere gebruikers mogelijk kunnen wijzigen. Setup voert het verwijderprogramma daarvan niet uit met administratorrechten. Er is niets geïnstalleerd.$\r$\nVerwijder het eerst, of installeer in dezelfde map."
LangString FolderNotProtected ${LANG_DUTCH} "Setup kon $R9 niet beschermen tegen wijzigingen door andere gebruikers. Er is niets geïnstalleerd."
LangString RemoveFailed ${LANG_DUTCH} "$R9 kon niet worden verwijderd.$\r$\nPellarine blijft in de lijst met geïnstalleerde programma's staan, zodat u het opnieuw kunt verwijderen zodra het bestand vrij is."
LangString Width32 ${LANG_DUTCH} "32-bits"
LangString Width64 ${LANG_DUTCH} "64-bits"
