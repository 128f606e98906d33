# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT
; The Windows installer: puts the ruvelin.scr that fits the system in its
; System32 folder, registers an uninstaller in Settings -> Apps, and offers to
; make Ruvelin the current screen saver and to open the screen saver settings.
; The uninstaller takes Ruvelin out of the current-saver setting again, and puts
; ScreenSaveActive back as the installer found it, while Ruvelin is still the
; current saver.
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
; What HKCU\Control Panel\Desktop\ScreenSaveActive held before the installer
; set it, kept in the uninstall key for the uninstaller to put back: its type
; (REG_SZ, REG_DWORD, or none when there was no value) and its data.
!define BEFORE_TYPE "ScreenSaveActiveBeforeType"
!define BEFORE_DATA "ScreenSaveActiveBefore"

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
  ; What an earlier installation recorded holds only while its saver is still
  ; the current one; once the user has chosen another, the values are theirs.
  ReadRegStr $0 HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${If} $0 != "${SCR_PATH}"
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "${BEFORE_TYPE}"
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "${BEFORE_DATA}"
  ${EndIf}
SectionEnd

Section "Make Ruvelin the current screen saver" SecCurrent
  ; Installing again over an installation whose record still holds keeps that
  ; record: the value there now is the one the first installation wrote.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "${BEFORE_TYPE}"
  ${If} $0 == ""
    ; ReadRegStr sets the error flag both for a missing value and for a
    ; REG_DWORD, which it reads as a decimal string.
    ClearErrors
    ReadRegStr $1 HKCU "Control Panel\Desktop" "ScreenSaveActive"
    ${IfNot} ${Errors}
      StrCpy $0 "REG_SZ"
    ${ElseIf} $1 == ""
      StrCpy $0 "none"
    ${Else}
      StrCpy $0 "REG_DWORD"
    ${EndIf}
    WriteRegStr HKLM "${UNINSTALL_KEY}" "${BEFORE_DATA}" $1
    WriteRegStr HKLM "${UNINSTALL_KEY}" "${BEFORE_TYPE}" $0
  ${EndIf}
  WriteRegStr HKCU "Control Panel\Desktop" "SCRNSAVE.EXE" "${SCR_PATH}"
  WriteRegStr HKCU "Control Panel\Desktop" "ScreenSaveActive" "1"
SectionEnd

Section "Uninstall"
  ; A current saver that would point at a removed file goes with it, and
  ; ScreenSaveActive goes back to what the installer found. With another saver
  ; chosen since, both are the user's and stay as they are.
  ReadRegStr $0 HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${If} $0 == "${SCR_PATH}"
    DeleteRegValue HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "${BEFORE_TYPE}"
    ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "${BEFORE_DATA}"
    ${If} $1 == "none"
      DeleteRegValue HKCU "Control Panel\Desktop" "ScreenSaveActive"
    ${ElseIf} $1 == "REG_SZ"
      WriteRegStr HKCU "Control Panel\Desktop" "ScreenSaveActive" $2
    ${ElseIf} $1 == "REG_DWORD"
      WriteRegDWORD HKCU "Control Panel\Desktop" "ScreenSaveActive" $2
    ${EndIf}
  ${EndIf}
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
  Delete "$WINDIR\System32\ruvelin.scr"
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}
  ; This runs from a copy of the uninstaller in the temporary folder, started
  ; by uninstall.exe just before it ends: on a busy machine uninstall.exe may
  ; not have gone yet, and cannot be deleted until it has. Up to 20 s.
  StrCpy $0 0
  ${Do}
    Delete "$INSTDIR\uninstall.exe"
    ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
      ${Break}
    ${EndIf}
    IntOp $0 $0 + 1
    ${If} $0 >= 100
      ${Break}
    ${EndIf}
    Sleep 200
  ${Loop}
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
