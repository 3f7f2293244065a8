; The installer of one Windows program: for the current user (the default) or for all users of
; the computer, a Start-menu entry and an entry in Apps & features that removes it again, and
; nothing else. makensis is run by installers.cmake, which defines from the program's identity
;   PROGRAM       the program's name, its file PROGRAM.exe and its folder
;   VERSION       its product version, as Apps & features shows it
;   FILE_VERSION  the four numbers of the installer's own version resource
;   VENDOR        the company of its identity
;   LANGUAGE      the installer's texts: English or German (the NSIS language files)
;   FILES         the folder that holds PROGRAM.exe and LICENSE.txt (installed beside it: the
;                 licence asks nothing of the user, so there is no page to agree to it)
;   ICON          the program's icon, which the installer and the uninstaller show too
;   OUTFILE       the installer to write
; Run with /S it asks nothing; /CurrentUser or /AllUsers chooses where it installs (the
; installer and the uninstaller alike).
Unicode true
SetCompressor /SOLID lzma
; No build-time dates in the installer: two builds of the same files give the same installer.
; The installed files are dated when they are installed.
SetDateSave off
ManifestDPIAware true
Name "${PROGRAM}"
BrandingText "${PROGRAM} ${VERSION}"
OutFile "${OUTFILE}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PROGRAM}"
!define UNINSTALLER "Uninstall.exe"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
; Per user unless the user asks for all users: that needs no administrator.
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_INSTDIR "${PROGRAM}"
; A second run installs where the first one did; the Apps & features entry is the one record.
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME InstallLocation
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME InstallLocation
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "${LANGUAGE}"

; The keys of the programs' own version resources, which carry no copyright either.
!pragma warning disable 9100
VIProductVersion "${FILE_VERSION}"
VIAddVersionKey ProductName "${PROGRAM}"
VIAddVersionKey CompanyName "${VENDOR}"
VIAddVersionKey FileDescription "${PROGRAM} ${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey ProductVersion "${VERSION}"

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section
    SetOutPath "$INSTDIR"
    File "${FILES}\${PROGRAM}.exe"
    File "${FILES}\LICENSE.txt"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\${PROGRAM}.lnk" "$INSTDIR\${PROGRAM}.exe"
    ; SHCTX is HKCU or HKLM, as the install mode says. The uninstaller is told the mode, so that
    ; with the program installed both ways each entry removes its own installation.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayName "${PROGRAM}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" Publisher "${VENDOR}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\${PROGRAM}.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" UninstallString \
        '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" QuietUninstallString \
        '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoRepair 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" EstimatedSize $0
SectionEnd

; Removes what the installer wrote, file by file: a folder chosen by the user may hold more.
Section Uninstall
    Delete "$SMPROGRAMS\${PROGRAM}.lnk"
    Delete "$INSTDIR\${PROGRAM}.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
