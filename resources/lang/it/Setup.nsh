; The setup's messages in Italian, for installer/pellarine.nsi (saved as UTF-8). $R9 is the file or
; folder a message names, $R8 the width of another installation.
; The button the first two name is the one Windows shows in Italian: Riprova.
LangString PellarineRunning ${LANG_ITALIAN} "Pellarine è in esecuzione. Chiuderlo, quindi fare clic su Riprova."
LangString FileInUse ${LANG_ITALIAN} "Un altro programma sta usando $\"$R9$\".$\r$\nChiuderlo, quindi fare clic su Riprova."
LangString WriteFailed ${LANG_ITALIAN} "Il programma di installazione non è riuscito a scrivere $\"$R9$\". Non è stato modificato nulla."
LangString RegistryFailed ${LANG_ITALIAN} "Il programma di installazione non è riuscito a registrare Pellarine in Windows. Non è stato modificato nulla."
LangString EarlierInstall ${LANG_ITALIAN} "Pellarine ($R8) è installato in $\"$R9$\".$\r$\nIl programma di installazione lo disinstalla prima, in modo che Pellarine sia installato una sola volta."
LangString EarlierRemovalFailed ${LANG_ITALIAN} "Impossibile disinstallare Pellarine da $\"$R9$\". Non è stato installato nulla."
LangString EarlierFolderOpen ${LANG_ITALIAN} "Pellarine è installato in $\"$R9$\". Questa cartella è una giunzione o un collegamento simbolico, oppure utenti diversi dagli amministratori possono modificare la cartella o una cartella che la contiene: perciò il programma di installazione non vi esegue il programma di disinstallazione con i diritti di amministratore. Non è stato installato nulla.$\r$\nDisinstallare prima Pellarine dall'elenco dei programmi installati di Windows, quindi rieseguire il programma di installazione."
LangString FolderNotTrusted ${LANG_ITALIAN} "Il programma di installazione non installa Pellarine in $\"$R9$\" né in una cartella al suo interno: è una giunzione o un collegamento simbolico verso un'altra posizione, oppure non appartiene agli amministratori o altri utenti possono modificarla. Non è stato installato nulla.$\r$\nScegliere un'altra cartella, ad esempio in «Programmi», oppure una nuova cartella, che il programma di installazione creerà in modo che solo gli amministratori possano modificarla."
LangString RemoveFailed ${LANG_ITALIAN} "Impossibile rimuovere $\"$R9$\".$\r$\nPellarine rimane nell'elenco dei programmi installati, in modo da poter ripetere la disinstallazione quando il file sarà libero."
LangString Width32 ${LANG_ITALIAN} "32 bit"
LangString Width64 ${LANG_ITALIAN} "64 bit"
