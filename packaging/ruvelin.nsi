# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT
; The Windows installer: puts the ruvelin.scr that fits the system in its
; System32 folder, registers an uninstaller in Settings -> Apps, and offers to
; make Ruvelin the current screen saver and to open the screen saver settings.
; `/S` installs (and uninstalls) silently, with the current-saver choice taken.
;
;   makensis -DVERSION=2.1.0 -DSCR32=... -DSCR64=... -DLICENSE=... -DOUTFILE=... ruvelin.nsi
Unicode true
SetCompressor /SOLID lzma
!include MUI2.nsh
!include x64.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ruvelin"
; Where Windows looks for screen savers, as the saver's native bitness sees it:
; on 64-bit Windows with the 32-bit redirection turned off.
!define SCR_PATH "$WINDIR\System32\ruvelin.scr"

Name "Ruvelin"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
InstallDir "$PROGRAMFILES\Ruvelin"
VIProductVersion "${VERSION}.0"
VIAddVersionKey ProductName "Ruvelin"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey FileDescription "Ruvelin screen saver setup"
VIAddVersionKey CompanyName "The Ruvelin project"
VIAddVersionKey LegalCopyright "Copyright (c) 2026 The Ruvelin authors (MIT)"

!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Open the screen saver settings"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenSettings
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  ${If} ${RunningX64}
    SetRegView 64
    StrCpy $INSTDIR "$PROGRAMFILES64\Ruvelin"
  ${EndIf}
FunctionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

Function OpenSettings
  Exec '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
FunctionEnd

Section "Ruvelin screen saver" SecSaver
  SectionIn RO
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    SetOutPath "$WINDIR\System32"
    File "/oname=ruvelin.scr" "${SCR64}"
    ${EnableX64FSRedirection}
  ${Else}
    SetOutPath "$WINDIR\System32"
    File "/oname=ruvelin.scr" "${SCR32}"
  ${EndIf}
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Ruvelin screen saver"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Ruvelin project"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "${SCR_PATH}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB: the installed .scr, which is nearly all of it.
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
  FileOpen $1 "${SCR_PATH}" r
  FileSeek $1 0 END $0
  FileClose $1
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Make Ruvelin the current screen saver" SecCurrent
  WriteRegStr HKCU "Control Panel\Desktop" "SCRNSAVE.EXE" "${SCR_PATH}"
  WriteRegStr HKCU "Control Panel\Desktop" "ScreenSaveActive" "1"
SectionEnd

Section "Uninstall"
  ; A current saver that would point at a removed file goes with it.
  ReadRegStr $0 HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${If} $0 == "${SCR_PATH}"
    DeleteRegValue HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${EndIf}
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
  Delete "$WINDIR\System32\ruvelin.scr"
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
