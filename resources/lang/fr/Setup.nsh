; The setup's messages in French, for installer/pellarine.nsi (saved as UTF-8). $R9 is the file or
; folder a message names, $R8 the width of another installation.
LangString PellarineRunning ${LANG_FRENCH} "Pellarine est en cours d'exécution. Fermez-le, puis cliquez sur Réessayer."
LangString FileInUse ${LANG_FRENCH} "Un autre programme utilise $\"$R9$\".$\r$\nFermez-le, puis cliquez sur Réessayer."
LangString WriteFailed ${LANG_FRENCH} "L'installation n'a pas pu écrire $\"$R9$\". Rien n'a été modifié."
LangString RegistryFailed ${LANG_FRENCH} "L'installation n'a pas pu inscrire Pellarine auprès de Windows. Rien n'a été modifié."
LangString EarlierInstall ${LANG_FRENCH} "Pellarine ($R8) est installé dans $\"$R9$\".$\r$\nL'installation le supprime d'abord, afin que Pellarine ne soit installé qu'une seule fois."
LangString EarlierRemovalFailed ${LANG_FRENCH} "Pellarine, installé dans $\"$R9$\", n'a pas pu être désinstallé. Rien n'a été installé."
LangString EarlierFolderOpen ${LANG_FRENCH} "Pellarine est installé dans $\"$R9$\". Ce dossier est un lien, ou des utilisateurs autres que les administrateurs peuvent modifier ce dossier ou l'un des dossiers qui le contiennent ; l'installation n'y exécute donc pas le programme de désinstallation avec les droits d'administrateur. Rien n'a été installé.$\r$\nDésinstallez d'abord Pellarine depuis la liste des programmes installés de Windows, puis relancez l'installation."
LangString FolderNotTrusted ${LANG_FRENCH} "L'installation ne place pas Pellarine dans $\"$R9$\" ni dans un dossier qu'il contient : ce dossier est un lien vers un autre emplacement (une jonction ou un lien symbolique), ou bien il n'appartient pas aux administrateurs ou d'autres utilisateurs peuvent le modifier. Rien n'a été installé.$\r$\nChoisissez un autre dossier, par exemple dans « Program Files », ou un nouveau dossier, que l'installation crée de sorte que seuls les administrateurs puissent le modifier."
LangString RemoveFailed ${LANG_FRENCH} "$\"$R9$\" n'a pas pu être supprimé.$\r$\nPellarine reste dans la liste des programmes installés, afin que vous puissiez relancer la désinstallation une fois le fichier libéré."
LangString Width32 ${LANG_FRENCH} "32 bits"
LangString Width64 ${LANG_FRENCH} "64 bits"
