; What the installer (NSIS.template.in) does besides copying files: the language and the install
; mode, the checks that end it, the Start-menu entries, the "Open with" entries of .s12 files,
; the uninstall entry and the PATH entry, each with its removal for the uninstaller.

; Fail TEXT: ends the installer with exit status 2 after saying TEXT: in a message box, or, when
; it runs silently, on the standard error of whoever started it.
!macro Fail text
  Push "${text}"
  Call FailWith
!macroend

Function FailWith
  Exch $0
  ${If} ${Silent}
    Push $0
    Call WriteError
  ${Else}
    MessageBox MB_OK|MB_ICONSTOP "$0"
  ${EndIf}
  SetErrorLevel 2
  Quit
FunctionEnd

; Writes the text on the stack and a line end to the standard error handle, or, when the
; installer has none, to the console of the program that started it: as characters on a console,
; in UTF-8 into a file or a pipe.
Function WriteError
  Exch $0
  Push $1
  Push $2
  Push $3
  Push $4
  StrCpy $0 "$0$\r$\n"
  System::Call 'kernel32::GetStdHandle(i -12) p .r1'
  ${If} $1 == 0
  ${OrIf} $1 == -1
    System::Call 'kernel32::AttachConsole(i -1) i .r2'
    ${If} $2 <> 0
      ; GENERIC_WRITE, FILE_SHARE_WRITE, OPEN_EXISTING
      System::Call 'kernel32::CreateFileW(w "CONOUT$$", i 0x40000000, i 2, p 0, i 3, i 0, p 0) p .r1'
    ${EndIf}
  ${EndIf}
  ${If} $1 != 0
  ${AndIf} $1 != -1
    System::Call 'kernel32::GetConsoleMode(p r1, *i .r3) i .r2'
    ${If} $2 <> 0
      StrLen $3 $0
      System::Call 'kernel32::WriteConsoleW(p r1, w r0, i r3, *i .r4, p 0)'
    ${Else}
      ; The bytes of UTF-8 (code page 65001), without the terminating zero.
      System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r0, i -1, p 0, i 0, p 0, p 0) i .r3'
      System::Alloc $3
      Pop $2
      System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r0, i -1, p r2, i r3, p 0, p 0)'
      IntOp $3 $3 - 1
      System::Call 'kernel32::WriteFile(p r1, p r2, i r3, *i .r4, p 0)'
      System::Free $2
    ${EndIf}
  ${EndIf}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; The language: the user's UI language when it is Russian or English, the language page
; otherwise (English when silent). The user's guide: the page of the user's UI language, or of
; the language chosen on the language page, and the Russian one when silent in another
; language.
!macro ChooseLanguage
  System::Call 'kernel32::GetUserDefaultUILanguage() i .r0'
  IntOp $0 $0 & 0x3FF
  StrCpy $Guide "${GUIDE_RU}"
  ${If} $0 = 0x19
    StrCpy $LANGUAGE ${LANG_RUSSIAN}
  ${ElseIf} $0 = 0x09
    StrCpy $LANGUAGE ${LANG_ENGLISH}
    StrCpy $Guide "${GUIDE_EN}"
  ${ElseIf} ${Silent}
    StrCpy $LANGUAGE ${LANG_ENGLISH}
  ${Else}
    !insertmacro MUI_LANGDLL_DISPLAY
    ${If} $LANGUAGE = ${LANG_ENGLISH}
      StrCpy $Guide "${GUIDE_EN}"
    ${EndIf}
  ${EndIf}
!macroend

; The install mode: for all users when an administrator installs, for the user alone otherwise;
; /CurrentUser and /AllUsers (an administrator's only) choose. The shell folders and SHCTX follow.
!macro ChooseMode
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $Mode AllUsers
  ${Else}
    StrCpy $Mode CurrentUser
  ${EndIf}
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/CurrentUser" $2
  ${IfNot} ${Errors}
    StrCpy $Mode CurrentUser
  ${EndIf}
  ClearErrors
  ${GetOptions} $1 "/AllUsers" $2
  ${IfNot} ${Errors}
    ${If} $0 != "Admin"
      !insertmacro Fail "$(OrvaneAllUsersNeedAdmin)"
    ${EndIf}
    StrCpy $Mode AllUsers
  ${EndIf}
  ${If} $Mode == AllUsers
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
!macroend

; The uninstaller's mode: for all users when the machine's uninstall entry names its folder.
!macro un.ChooseMode
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $Mode AllUsers
    SetShellVarContext all
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 != "Admin"
      MessageBox MB_OK|MB_ICONSTOP "$(OrvaneAllUsersNeedAdmin)" /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${Else}
    StrCpy $Mode CurrentUser
    SetShellVarContext current
  ${EndIf}
!macroend

; Pushes the folder of /D=FOLDER, the command line's last option, or "" without one: from the
; process's own command line, since NSIS cuts /D off its copy ($CMDLINE). "/D=FOLDER" in
; quotes, as a program that quotes every argument with a space passes it, counts too.
Function FolderOfCommandLine
  System::Call 'kernel32::GetCommandLineW() w .r0'
  StrCpy $0 " $0"
  StrLen $1 $0
  StrCpy $2 0  ; where " /D=" or ' "/D=' begins
  ${Do}
    ${If} $2 >= $1
      Push ""
      Return
    ${EndIf}
    StrCpy $3 $0 4 $2
    StrCpy $4 $0 5 $2
    ${If} $3 == " /D="
      IntOp $2 $2 + 4
      StrCpy $0 $0 "" $2
      ${Break}
    ${ElseIf} $4 == ' "/D='
      IntOp $2 $2 + 5
      StrCpy $0 $0 "" $2
      StrCpy $3 $0 1 -1
      ${If} $3 == '"'
        StrCpy $0 $0 -1
      ${EndIf}
      ${Break}
    ${EndIf}
    IntOp $2 $2 + 1
  ${Loop}
  Push $0
FunctionEnd

; Pushes "" when $INSTDIR lies on a drive (or share) that exists, the message that says it does
; not otherwise.
Function FolderOnDrive
  ${GetRoot} "$INSTDIR" $0
  ; DRIVE_UNKNOWN (0) or DRIVE_NO_ROOT_DIR (1): nothing there.
  System::Call 'kernel32::GetDriveTypeW(w "$0\") i .r1'
  ${If} $1 <= 1
    Push "$(OrvaneNoDrive)"
  ${Else}
    Push ""
  ${EndIf}
FunctionEnd

; An installed Orvane of the same mode is removed first, after a question (OK when silent).
Function RemoveEarlierVersion
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "UninstallString"
  ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
  ${OrIf} $1 == ""
    Return
  ${EndIf}
  MessageBox MB_OKCANCEL|MB_ICONQUESTION "$(OrvaneRemoveEarlier)" /SD IDOK IDOK +3
  SetErrorLevel 2
  Quit
  ; In its folder (_?=), so that ExecWait waits for it; it leaves itself behind.
  ExecWait '$0 /S _?=$1'
  Delete "$1\Uninstall.exe"
  RMDir "$1"
FunctionEnd

; The Start-menu folder: both windows, which start in the Documents folder of whoever starts
; them (for one user that user's; for all users the profile's, which Windows expands when the
; entry is started: a shortcut's working folder is the output folder when it is made), the
; user's guide (the page that ChooseLanguage chose) and the uninstaller.
!macro MakeStartMenu
  CreateDirectory "$SMPROGRAMS\${MENU_FOLDER}"
  ${If} $Mode == AllUsers
    StrCpy $OUTDIR "%USERPROFILE%\Documents"
  ${Else}
    SetOutPath "$DOCUMENTS"
  ${EndIf}
  CreateShortCut "$SMPROGRAMS\${MENU_FOLDER}\${TITLE_800}.lnk" "$INSTDIR\bin\orvane800.exe"
  CreateShortCut "$SMPROGRAMS\${MENU_FOLDER}\${TITLE_803}.lnk" "$INSTDIR\bin\orvane803.exe"
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\${MENU_FOLDER}\$(OrvaneGuideEntry).lnk" "$INSTDIR\$Guide"
  CreateShortCut "$SMPROGRAMS\${MENU_FOLDER}\$(OrvaneUninstallEntry).lnk" "$INSTDIR\Uninstall.exe"
!macroend

; "Open with" for .s12 files: each window as an application that takes .s12 files and in the
; type's list of programs to open it with; the type's own handler is left as it is. Opened
; with a file, the window converts it unattended into the file of the same name with .txt
; beside it (a destination without a folder stands for that name).
!macro OpenWithEntry program title
  WriteRegStr SHCTX "Software\Classes\Applications\${program}.exe" "FriendlyAppName" "${title}"
  WriteRegStr SHCTX "Software\Classes\Applications\${program}.exe\DefaultIcon" "" "$INSTDIR\bin\${program}.exe,0"
  WriteRegStr SHCTX "Software\Classes\Applications\${program}.exe\SupportedTypes" ".s12" ""
  WriteRegStr SHCTX "Software\Classes\Applications\${program}.exe\shell\open\command" "" '"$INSTDIR\bin\${program}.exe" "%1" .txt'
  WriteRegStr SHCTX "Software\Classes\.s12\OpenWithList\${program}.exe" "" ""
!macroend

!macro RegisterOpenWith
  !insertmacro OpenWithEntry orvane800 "${TITLE_800}"
  !insertmacro OpenWithEntry orvane803 "${TITLE_803}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'  ; SHCNE_ASSOCCHANGED
!macroend

; The entries of both windows go; the type's keys only when nothing else is left in them.
!macro UnregisterOpenWith
  DeleteRegKey SHCTX "Software\Classes\Applications\orvane800.exe"
  DeleteRegKey SHCTX "Software\Classes\Applications\orvane803.exe"
  DeleteRegKey SHCTX "Software\Classes\.s12\OpenWithList\orvane800.exe"
  DeleteRegKey SHCTX "Software\Classes\.s12\OpenWithList\orvane803.exe"
  Push "Software\Classes\.s12\OpenWithList"
  Call un.DeleteKeyIfEmpty
  Push "Software\Classes\.s12"
  Call un.DeleteKeyIfEmpty
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

; Deletes the SHCTX key on the stack when it has neither a subkey nor a value.
Function un.DeleteKeyIfEmpty
  Exch $0
  Push $1
  Push $2
  EnumRegKey $1 SHCTX $0 0
  EnumRegValue $2 SHCTX $0 0
  ${If} $1 == ""
  ${AndIf} $2 == ""
    DeleteRegKey SHCTX $0
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; The entry of Programs and Features: NoModify and NoRepair as the DWORD 1 (no Modify, no Repair
; button), EstimatedSize the size of the installed files in KiB; the language and the mode for
; the uninstaller.
!macro WriteUninstallEntry
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${VENDOR}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\orvane800.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallerLanguage" "$LANGUAGE"
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "PathAdded" 0
  SectionGetSize ${SectionPrograms} $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
!macroend

; PATH: the value Path of the machine's environment (all users) or of the user's, which holds
; $Entry once after the installation and loses it at the uninstallation. A value too long for
; the installer's strings (NSIS_MAX_STRLEN characters) is left as it is, with a note, rather
; than cut.
!macro PathFunctions prefix
; Pushes the length in characters of the mode's Path, its terminating zero included (0 when
; there is no such value).
Function ${prefix}PathLength
  ${If} $Mode == AllUsers
    StrCpy $1 -2147483646  ; HKEY_LOCAL_MACHINE
    StrCpy $2 "${MACHINE_ENVIRONMENT}"
  ${Else}
    StrCpy $1 -2147483647  ; HKEY_CURRENT_USER
    StrCpy $2 "${USER_ENVIRONMENT}"
  ${EndIf}
  StrCpy $4 0
  System::Call 'advapi32::RegOpenKeyExW(p $1, w r2, i 0, i 0x20019, *p .r3) i .r0'  ; KEY_READ
  ${If} $0 = 0
    System::Call 'advapi32::RegQueryValueExW(p r3, w "Path", p 0, p 0, p 0, *i 0 r4) i .r0'
    ${If} $0 <> 0
      StrCpy $4 0
    ${EndIf}
    System::Call 'advapi32::RegCloseKey(p r3)'
  ${EndIf}
  IntOp $4 $4 / 2
  Push $4
FunctionEnd

; $0 the mode's Path.
Function ${prefix}ReadPath
  ${If} $Mode == AllUsers
    ReadRegStr $0 HKLM "${MACHINE_ENVIRONMENT}" "Path"
  ${Else}
    ReadRegStr $0 HKCU "${USER_ENVIRONMENT}" "Path"
  ${EndIf}
FunctionEnd

; Writes $0 as the mode's Path (a string with %VARIABLES%, as Windows keeps it; a user's Path
; left empty goes) and tells the running programs; the error flag tells a failure.
Function ${prefix}WritePath
  ClearErrors
  ${If} $Mode == AllUsers
    WriteRegExpandStr HKLM "${MACHINE_ENVIRONMENT}" "Path" $0
  ${ElseIf} $0 == ""
    DeleteRegValue HKCU "${USER_ENVIRONMENT}" "Path"
  ${Else}
    WriteRegExpandStr HKCU "${USER_ENVIRONMENT}" "Path" $0
  ${EndIf}
  ${IfNot} ${Errors}
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
FunctionEnd

; $0 without its items that are $Entry (or $Entry with a "\" after it, in any case); $1 the
; number of such items. The other items stay in their order.
Function ${prefix}DropEntry
  StrCpy $1 0
  StrCpy $2 ""  ; the items kept
  StrCpy $7 0   ; how many
  ${Do}
    ${If} $0 == ""
      ${Break}
    ${EndIf}
    ; The first item: the characters before the first ";".
    StrCpy $4 0
    StrLen $5 $0
    ${Do}
      ${If} $4 >= $5
        ${Break}
      ${EndIf}
      StrCpy $6 $0 1 $4
      ${If} $6 == ";"
        ${Break}
      ${EndIf}
      IntOp $4 $4 + 1
    ${Loop}
    StrCpy $6 $0 $4
    IntOp $4 $4 + 1
    StrCpy $0 $0 "" $4
    ${If} $6 == $Entry
    ${OrIf} $6 == "$Entry\"
      IntOp $1 $1 + 1
    ${Else}
      ${If} $7 = 0
        StrCpy $2 $6
      ${Else}
        StrCpy $2 "$2;$6"
      ${EndIf}
      IntOp $7 $7 + 1
    ${EndIf}
  ${Loop}
  StrCpy $0 $2
FunctionEnd
!macroend
!insertmacro PathFunctions ""
!insertmacro PathFunctions "un."

; Adds $Entry to the end of the mode's Path unless it is there already; $PathAdded is 1 when
; this added it.
Function AddToPath
  StrCpy $PathAdded 0
  Call PathLength
  Pop $4
  StrLen $5 $Entry
  IntOp $4 $4 + $5
  ${If} $4 >= ${NSIS_MAX_STRLEN}
    DetailPrint "$(OrvanePathTooLong)"
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(OrvanePathTooLong)" /SD IDOK
    Return
  ${EndIf}
  Call ReadPath
  StrCpy $3 $0
  Call DropEntry
  ${If} $1 > 0
    DetailPrint "$(OrvanePathHasIt)"
    Return
  ${EndIf}
  StrCpy $0 $3
  ${If} $0 == ""
    StrCpy $0 $Entry
  ${Else}
    StrCpy $1 $0 1 -1
    ${If} $1 != ";"
      StrCpy $0 "$0;"
    ${EndIf}
    StrCpy $0 "$0$Entry"
  ${EndIf}
  Call WritePath
  ${If} ${Errors}
    DetailPrint "$(OrvanePathNotWritten)"
  ${Else}
    StrCpy $PathAdded 1
    DetailPrint "$(OrvanePathAdded)"
  ${EndIf}
FunctionEnd

; Takes $Entry out of the mode's Path.
Function un.RemoveFromPath
  Call un.PathLength
  Pop $4
  ${If} $4 >= ${NSIS_MAX_STRLEN}
    DetailPrint "$(OrvanePathTooLongToClean)"
    Return
  ${EndIf}
  Call un.ReadPath
  Call un.DropEntry
  ${If} $1 > 0
    Call un.WritePath
    DetailPrint "$(OrvanePathRemoved)"
  ${EndIf}
FunctionEnd
