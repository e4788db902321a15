; The Corvane setup program. scripts/package passes:
;   VERSION   the project's version ("5.0")
;   ARCH      x64 or x86: which programs, which Program Files, which registry view
;   PROGRAMS  the folder holding the built programs
;   ROOT      the source tree (license, shipped files, icon)
;   OUTFILE   where the setup is written
Unicode true
!if "${ARCH}" == "x64"
  Target amd64-unicode
!else if "${ARCH}" == "x86"
  Target x86-unicode
!else
  !error "ARCH must be x64 or x86"
!endif

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define PRODUCT "Corvane"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvane"
!define SETTINGS_KEY "Software\Corvane"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"
; An amd64 setup is a 64-bit program: $PROGRAMFILES64 and the registry it
; writes are the native ones. The x86 setup lands where 32-bit programs live.
!if "${ARCH}" == "x64"
  InstallDir "$PROGRAMFILES64\${PRODUCT}"
!else
  InstallDir "$PROGRAMFILES\${PRODUCT}"
!endif
; An upgrade goes where the installed copy is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (C) ${PRODUCT}"

!define MUI_ICON "${ROOT}\resources\art\Corvane.ico"
!define MUI_UNICON "${ROOT}\resources\art\Corvane.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\Corvane.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Corvane"
!insertmacro MUI_PAGE_LICENSE "${ROOT}\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The programs and the files shipped with them. The uninstaller removes
; exactly these; a later program joins this list.
!macro ProgramFiles action
  !insertmacro ${action} "Corvane.exe"
  !insertmacro ${action} "CorvaneCli.exe"
  !if /FileExists "${PROGRAMS}\CorvaneUpdate.exe"
    !insertmacro ${action} "CorvaneUpdate.exe"
  !endif
!macroend
!macro InstallProgram name
  File "${PROGRAMS}\${name}"
!macroend
!macro RemoveFile name
  Delete "$INSTDIR\${name}"
!macroend

Function .onInit
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Corvane (required)" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  ; Files the user's work left here (backups, lists, scan results) are never
  ; touched: an upgrade replaces the programs only.
  !insertmacro ProgramFiles InstallProgram
  !if /FileExists "${ROOT}\resources\errorlist.txt"
    File "${ROOT}\resources\errorlist.txt"
  !endif
  File "/oname=License.txt" "${ROOT}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Corvane.exe"

  ${GetTime} "" "L" $0 $1 $2 $3 $4 $5 $6
  ${GetSize} "$INSTDIR" "/M=*.exe /S=0K /G=0" $7 $8 $9
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Corvane.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallDate" "$2$1$0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $7
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section /o "Desktop shortcut" SecDesktop
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\Corvane.exe"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "Corvane and its command-line program."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "A shortcut to Corvane on the desktop."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; What Corvane keeps beside itself: backups (the undo of every change it
; made) and the user's lists and results.
!macro UserData action
  !insertmacro ${action} "RepairBackup"
  !insertmacro ${action} "FullBackup"
  !insertmacro ${action} "IEBackUp"
  !insertmacro ${action} "del"
!macroend
!macro UserFiles action
  !insertmacro ${action} "ScanSection.ini"
  !insertmacro ${action} "ScanResult"
  !insertmacro ${action} "CorvaneIgnores.dat"
  !insertmacro ${action} "Exclude1Items.est"
  !insertmacro ${action} "AlreadyRestore.ini"
  !insertmacro ${action} "Update.ini"
  !insertmacro ${action} "removestartup.dat"
  !insertmacro ${action} "del.txt"
!macroend
!macro RemoveFolder name
  RMDir /r "$INSTDIR\${name}"
!macroend

Section "Uninstall"
  ; Scheduled scans start Corvane.exe from this folder; they go first, while
  ; the command-line program that removes them is still here.
  ${If} ${FileExists} "$INSTDIR\CorvaneCli.exe"
    ExecWait '"$INSTDIR\CorvaneCli.exe" schedule remove --all'
  ${EndIf}

  !insertmacro ProgramFiles RemoveFile
  Delete "$INSTDIR\errorlist.txt"
  Delete "$INSTDIR\License.txt"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$DESKTOP\${PRODUCT}.lnk"

  ; Start with Windows, only when it starts this copy.
  ReadRegStr $0 HKLM "${RUN_KEY}" "Corvane.exe"
  ${If} $0 == "$INSTDIR\Corvane.exe"
    DeleteRegValue HKLM "${RUN_KEY}" "Corvane.exe"
  ${EndIf}
  DeleteRegKey HKLM "${SETTINGS_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; A backup is never deleted unless the user says so; a silent uninstall
  ; keeps them.
  MessageBox MB_YESNO|MB_ICONQUESTION "Do you want to keep Corvane's backups?$\r$\n$\r$\nThey are the undo of every change Corvane made, and stay in $INSTDIR. Choose No to delete them together with Corvane's lists and scan results." /SD IDYES IDYES keep
    !insertmacro UserData RemoveFolder
    !insertmacro UserFiles RemoveFile
  keep:
  Delete "$INSTDIR\Uninstall.exe"
  ; Removed only when nothing is left in it.
  RMDir "$INSTDIR"
SectionEnd
