; The setup's messages in Spanish, for installer/pellarine.nsi (saved as UTF-8). $R9 is the file or
; folder a message names, $R8 the width of another installation.
; The button the first two name is the one Windows shows in Spanish: Reintentar.
LangString PellarineRunning ${LANG_SPANISH} "Pellarine se está ejecutando. Ciérrelo y haga clic en Reintentar."
LangString FileInUse ${LANG_SPANISH} "Otro programa está usando $\"$R9$\".$\r$\nCiérrelo y haga clic en Reintentar."
LangString WriteFailed ${LANG_SPANISH} "El programa de instalación no pudo escribir $\"$R9$\". No se ha cambiado nada."
LangString RegistryFailed ${LANG_SPANISH} "El programa de instalación no pudo registrar Pellarine en Windows. No se ha cambiado nada."
LangString EarlierInstall ${LANG_SPANISH} "Pellarine ($R8) está instalado en $\"$R9$\".$\r$\nEl programa de instalación lo desinstala primero, para que Pellarine esté instalado una sola vez."
LangString EarlierRemovalFailed ${LANG_SPANISH} "No se pudo desinstalar Pellarine de $\"$R9$\". No se ha instalado nada."
LangString EarlierFolderOpen ${LANG_SPANISH} "Pellarine está instalado en $\"$R9$\". Esa carpeta es un vínculo, o bien usuarios que no son administradores pueden modificarla a ella o a alguna de las carpetas que la contienen; por eso, el programa de instalación no ejecuta allí el desinstalador con derechos de administrador. No se ha instalado nada.$\r$\nDesinstale primero Pellarine desde la lista de programas instalados de Windows y vuelva a ejecutar el programa de instalación."
LangString FolderNotTrusted ${LANG_SPANISH} "El programa de instalación no instala Pellarine en $\"$R9$\" ni en ninguna de sus subcarpetas: la carpeta es un vínculo a otra ubicación (un punto de unión o un vínculo simbólico), no pertenece a los administradores u otros usuarios pueden modificarla. No se ha instalado nada.$\r$\nElija otra carpeta, por ejemplo en «Archivos de programa», o una carpeta nueva, que el programa de instalación creará de modo que solo los administradores puedan modificarla."
LangString RemoveFailed ${LANG_SPANISH} "No se pudo eliminar $\"$R9$\".$\r$\nPellarine sigue en la lista de programas instalados, para que pueda volver a intentar la desinstalación cuando el archivo quede libre."
LangString Width32 ${LANG_SPANISH} "32 bits"
LangString Width64 ${LANG_SPANISH} "64 bits"
