; The setup's messages in Dutch, for installer/pellarine.nsi (saved as UTF-8). $R9 is the file or
; folder a message names, $R8 the width of another installation.
; The button the first two name is the one Windows shows in Dutch: Opnieuw.
LangString PellarineRunning ${LANG_DUTCH} "Pellarine is actief. Sluit het programma en klik dan op Opnieuw."
LangString FileInUse ${LANG_DUTCH} "Een ander programma gebruikt $\"$R9$\".$\r$\nSluit dat programma en klik dan op Opnieuw."
LangString WriteFailed ${LANG_DUTCH} "Setup kon $\"$R9$\" niet schrijven. Er is niets gewijzigd."
LangString RegistryFailed ${LANG_DUTCH} "Setup kon Pellarine niet bij Windows registreren. Er is niets gewijzigd."
LangString EarlierInstall ${LANG_DUTCH} "Pellarine ($R8) is geïnstalleerd in $\"$R9$\".$\r$\nSetup verwijdert het eerst, zodat Pellarine maar één keer geïnstalleerd is."
LangString EarlierRemovalFailed ${LANG_DUTCH} "Pellarine in $\"$R9$\" kon niet worden verwijderd. Er is niets geïnstalleerd."
LangString EarlierFolderOpen ${LANG_DUTCH} "Pellarine is geïnstalleerd in $\"$R9$\". Die map is een koppeling, of andere gebruikers dan administrators kunnen de map of een map daarboven wijzigen. Daarom voert Setup het verwijderprogramma daar niet uit met administratorrechten. Er is niets geïnstalleerd.$\r$\nVerwijder Pellarine eerst via de lijst met geïnstalleerde programma's van Windows, en voer Setup daarna opnieuw uit."
LangString FolderNotTrusted ${LANG_DUTCH} "Setup installeert Pellarine niet in $\"$R9$\" of een map daarin: dit is een koppeling naar een andere plaats (een verbindingspunt of symbolische koppeling), of de map is niet van de administrators of andere gebruikers kunnen die wijzigen. Er is niets geïnstalleerd.$\r$\nKies een andere map, bijvoorbeeld in “Program Files”, of een nieuwe map, die Setup zo aanmaakt dat alleen administrators die kunnen wijzigen."
LangString RemoveFailed ${LANG_DUTCH} "$\"$R9$\" kon niet worden verwijderd.$\r$\nPellarine blijft in de lijst met geïnstalleerde programma's staan, zodat u het alsnog kunt verwijderen zodra het bestand vrij is."
LangString Width32 ${LANG_DUTCH} "32-bits"
LangString Width64 ${LANG_DUTCH} "64-bits"
