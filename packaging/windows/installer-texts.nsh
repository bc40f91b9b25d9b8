; The installer's own texts in English and Russian (the pages' other texts are Modern UI's).
; UTF-8; included by NSIS.template.in after the languages.

LangString OrvaneLicenceNote ${LANG_ENGLISH} "The licence asks nothing of you. Press Next to continue."
LangString OrvaneLicenceNote ${LANG_RUSSIAN} "Лицензия ничего от вас не требует. Нажмите «Далее», чтобы продолжить."

LangString OrvanePathSection ${LANG_ENGLISH} "Add s12conv to PATH"
LangString OrvanePathSection ${LANG_RUSSIAN} "s12conv в PATH"

LangString OrvaneProgramsText ${LANG_ENGLISH} "The windows Orvane 800.S12 and Orvane 803.S12, s12conv, the user's guide, the Start-menu entries and Open with for .s12 files."
LangString OrvaneProgramsText ${LANG_RUSSIAN} "Окна Orvane 800.S12 и Orvane 803.S12, s12conv, руководство пользователя, ярлыки в меню «Пуск» и пункт «Открыть с помощью» для файлов .s12."

LangString OrvanePathText ${LANG_ENGLISH} "Lets a command prompt start s12conv by its name alone: for all users or for you, as Orvane is installed."
LangString OrvanePathText ${LANG_RUSSIAN} "Чтобы в командной строке запускать s12conv просто по имени: для всех пользователей или только для вас, как устанавливается Orvane."

LangString OrvaneRun ${LANG_ENGLISH} "Run Orvane 800.S12"
LangString OrvaneRun ${LANG_RUSSIAN} "Запустить Orvane 800.S12"

LangString OrvaneGuideEntry ${LANG_ENGLISH} "Orvane user's guide"
LangString OrvaneGuideEntry ${LANG_RUSSIAN} "Руководство пользователя Orvane"

LangString OrvaneUninstallEntry ${LANG_ENGLISH} "Uninstall Orvane"
LangString OrvaneUninstallEntry ${LANG_RUSSIAN} "Удалить Orvane"

LangString OrvaneNoDrive ${LANG_ENGLISH} "The folder $INSTDIR is on a drive that does not exist. Choose another folder."
LangString OrvaneNoDrive ${LANG_RUSSIAN} "Папка $INSTDIR находится на несуществующем диске. Выберите другую папку."

LangString OrvaneOldWindows ${LANG_ENGLISH} "Orvane needs Windows 7 SP1 or later."
LangString OrvaneOldWindows ${LANG_RUSSIAN} "Для Orvane нужна Windows 7 SP1 или более поздняя."

LangString OrvaneAllUsersNeedAdmin ${LANG_ENGLISH} "Only an administrator can install or remove Orvane for all users."
LangString OrvaneAllUsersNeedAdmin ${LANG_RUSSIAN} "Установить или удалить Orvane для всех пользователей может только администратор."

LangString OrvaneRemoveEarlier ${LANG_ENGLISH} "Orvane is already installed in $1. Press OK to remove it and go on, or Cancel to stop."
LangString OrvaneRemoveEarlier ${LANG_RUSSIAN} "Orvane уже установлен в папке $1. Нажмите «ОК», чтобы удалить его и продолжить, или «Отмена», чтобы прекратить установку."

LangString OrvanePathAdded ${LANG_ENGLISH} "Added to PATH: $Entry"
LangString OrvanePathAdded ${LANG_RUSSIAN} "Добавлено в PATH: $Entry"

LangString OrvanePathHasIt ${LANG_ENGLISH} "PATH already holds $Entry"
LangString OrvanePathHasIt ${LANG_RUSSIAN} "PATH уже содержит $Entry"

LangString OrvanePathNotWritten ${LANG_ENGLISH} "PATH could not be changed: add $Entry to it yourself."
LangString OrvanePathNotWritten ${LANG_RUSSIAN} "Не удалось изменить PATH: добавьте в него $Entry сами."

LangString OrvanePathTooLong ${LANG_ENGLISH} "PATH is too long for the installer to change it safely: add $Entry to it yourself."
LangString OrvanePathTooLong ${LANG_RUSSIAN} "PATH слишком длинный, чтобы программа установки могла безопасно его изменить: добавьте в него $Entry сами."

LangString OrvanePathTooLongToClean ${LANG_ENGLISH} "PATH is too long for the uninstaller to change it safely: remove $Entry from it yourself."
LangString OrvanePathTooLongToClean ${LANG_RUSSIAN} "PATH слишком длинный, чтобы программа удаления могла безопасно его изменить: удалите из него $Entry сами."

LangString OrvanePathRemoved ${LANG_ENGLISH} "Removed from PATH: $Entry"
LangString OrvanePathRemoved ${LANG_RUSSIAN} "Удалено из PATH: $Entry"
