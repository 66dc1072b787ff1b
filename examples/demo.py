# SPDX-License-Identifier: BSD-3-Clause
# --------------------------------------------------------------
# MACROPLAY RECORDED SCRIPT VERSION 1.00
# --------------------------------------------------------------
# Recorded with genuine X11 input on kqt-host (tests/host/record_replay.py):
# File > Open (the path typed as %KQT_BOARDS%/main.pcb, expanded on replay);
# the Board tab (name, grid, Apply, the Board Settings dialog); a layer; the
# Clear Notes question box ("don't ask again" ticked); the property grid
# (combo editor, block copy and paste, the "..." function button with its
# value chooser, a check box); the design tree ("Components" opened, R3
# picked, C1* added through the selection bar); and the pin table (part R2
# opened in its frozen list, its pin 2 chosen).
#
#   KQT_BOARDS=/srv/boards kqt-host -platform offscreen --play examples/demo.py
#
# The checks at the end were added by hand after recording.

#------------------- EVENT 00000001 -------------------
macroplay.event('QT', {
'button'            :'NoButton'
,'buttons'          :'NoButton'
,'delay'            :'307'
,'eventName'        :'MouseMove'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]:QMenuBar'
,'x'                :'20'
,'y'                :'9'
})
#ENDEVENT

#------------------- EVENT 00000002 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'7'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]:QMenuBar'
,'x'                :'20'
,'y'                :'9'
})
#ENDEVENT

#------------------- EVENT 00000003 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'1'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]:QMenuBar/[1]fileMenu:QMenu'
,'x'                :'14'
,'y'                :'-10'
})
#ENDEVENT

#------------------- EVENT 00000004 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'ApplicationActivated'
,'object'           :'[1]:KQApplication'
})
#ENDEVENT

#------------------- EVENT 00000005 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'UNKNOWN:214'
,'object'           :'[1]:KQApplication'
})
#ENDEVENT

#------------------- EVENT 00000006 -------------------
macroplay.event('QT', {
'button'            :'NoButton'
,'buttons'          :'NoButton'
,'delay'            :'319'
,'eventName'        :'MouseMove'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]:QMenuBar/[1]fileMenu:QMenu'
,'x'                :'59'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000007 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'10'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]:QMenuBar/[1]fileMenu:QMenu'
,'x'                :'59'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000008 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'1'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]:QMenuBar/[1]fileMenu:QMenu'
,'x'                :'59'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000009 -------------------
macroplay.event('FILEBROWSER', {
'path'              :'%KQT_BOARDS%/main.pcb'
})
#ENDEVENT

#------------------- EVENT 00000010 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'29'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'16777220'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow'
,'state'            :'0'
,'text'             :'\r'
})
#ENDEVENT

#------------------- EVENT 00000011 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'296'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_tabbar:QTabBar'
,'tabText'          :'Board'
,'x'                :'178'
,'y'                :'12'
})
#ENDEVENT

#------------------- EVENT 00000012 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_tabbar:QTabBar'
,'x'                :'178'
,'y'                :'12'
})
#ENDEVENT

#------------------- EVENT 00000013 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'WindowActivate'
,'object'           :'[1]kqtHostWindow:HostWindow'
})
#ENDEVENT

#------------------- EVENT 00000014 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'ActivationChange'
,'object'           :'[1]kqtHostWindow:HostWindow'
})
#ENDEVENT

#------------------- EVENT 00000015 -------------------
macroplay.event('QT', {
'button'            :'NoButton'
,'buttons'          :'NoButton'
,'delay'            :'319'
,'eventName'        :'MouseMove'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'x'                :'308'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000016 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'12'
,'eventName'        :'MouseButtonPress'
,'lineEditCursor'   :'0'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'x'                :'308'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000017 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'lineEditCursor'   :'0'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'x'                :'308'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000018 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'264'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'33554432'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000019 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'33554432'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000020 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'77'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'33554432'
,'text'             :'M'
})
#ENDEVENT

#------------------- EVENT 00000021 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'77'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'33554432'
,'text'             :'M'
})
#ENDEVENT

#------------------- EVENT 00000022 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000023 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'77'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'m'
})
#ENDEVENT

#------------------- EVENT 00000024 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'14'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'65'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'a'
})
#ENDEVENT

#------------------- EVENT 00000025 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'65'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'a'
})
#ENDEVENT

#------------------- EVENT 00000026 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'65'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'a'
})
#ENDEVENT

#------------------- EVENT 00000027 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'73'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'i'
})
#ENDEVENT

#------------------- EVENT 00000028 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'73'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'i'
})
#ENDEVENT

#------------------- EVENT 00000029 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'73'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'i'
})
#ENDEVENT

#------------------- EVENT 00000030 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'78'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'n'
})
#ENDEVENT

#------------------- EVENT 00000031 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'78'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'n'
})
#ENDEVENT

#------------------- EVENT 00000032 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'78'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'n'
})
#ENDEVENT

#------------------- EVENT 00000033 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'32'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :' '
})
#ENDEVENT

#------------------- EVENT 00000034 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'32'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :' '
})
#ENDEVENT

#------------------- EVENT 00000035 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'32'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :' '
})
#ENDEVENT

#------------------- EVENT 00000036 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'33554432'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000037 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'33554432'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000038 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'66'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'33554432'
,'text'             :'B'
})
#ENDEVENT

#------------------- EVENT 00000039 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'66'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'33554432'
,'text'             :'B'
})
#ENDEVENT

#------------------- EVENT 00000040 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'14'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000041 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'66'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'b'
})
#ENDEVENT

#------------------- EVENT 00000042 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'79'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'o'
})
#ENDEVENT

#------------------- EVENT 00000043 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'79'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'o'
})
#ENDEVENT

#------------------- EVENT 00000044 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'79'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'o'
})
#ENDEVENT

#------------------- EVENT 00000045 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'65'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'a'
})
#ENDEVENT

#------------------- EVENT 00000046 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'65'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'a'
})
#ENDEVENT

#------------------- EVENT 00000047 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'65'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'a'
})
#ENDEVENT

#------------------- EVENT 00000048 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'82'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'r'
})
#ENDEVENT

#------------------- EVENT 00000049 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'82'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'r'
})
#ENDEVENT

#------------------- EVENT 00000050 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'82'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'r'
})
#ENDEVENT

#------------------- EVENT 00000051 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'68'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'d'
})
#ENDEVENT

#------------------- EVENT 00000052 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'68'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'d'
})
#ENDEVENT

#------------------- EVENT 00000053 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'14'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'68'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'d'
})
#ENDEVENT

#------------------- EVENT 00000054 -------------------
macroplay.event('QT', {
'button'            :'NoButton'
,'buttonText'       :'Show grid'
,'buttons'          :'NoButton'
,'delay'            :'28'
,'eventName'        :'MouseMove'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]showGrid:QCheckBox'
,'x'                :'40'
,'y'                :'9'
})
#ENDEVENT

#------------------- EVENT 00000055 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'Show grid'
,'buttons'          :'LeftButton'
,'delay'            :'10'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]showGrid:QCheckBox'
,'x'                :'40'
,'y'                :'9'
})
#ENDEVENT

#------------------- EVENT 00000056 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'Show grid'
,'buttons'          :'NoButton'
,'delay'            :'1'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]showGrid:QCheckBox'
,'x'                :'40'
,'y'                :'9'
})
#ENDEVENT

#------------------- EVENT 00000057 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'Apply'
,'buttons'          :'LeftButton'
,'delay'            :'268'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]applyButton:QPushButton'
,'x'                :'152'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000058 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'Apply'
,'buttons'          :'NoButton'
,'delay'            :'1'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]applyButton:QPushButton'
,'x'                :'152'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000059 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'Board Settings...'
,'buttons'          :'LeftButton'
,'delay'            :'282'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]settingsButton:QPushButton'
,'x'                :'152'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000060 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'Board Settings...'
,'buttons'          :'NoButton'
,'delay'            :'1'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]settingsButton:QPushButton'
,'x'                :'152'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000061 -------------------
macroplay.event('QT', {
'buttonText'        :'Board Settings...'
,'delay'            :'6'
,'eventName'        :'UNKNOWN:23'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]settingsButton:QPushButton'
})
#ENDEVENT

#------------------- EVENT 00000062 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'WindowActivate'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog'
})
#ENDEVENT

#------------------- EVENT 00000063 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'ActivationChange'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog'
})
#ENDEVENT

#------------------- EVENT 00000064 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'WindowDeactivate'
,'object'           :'[1]kqtHostWindow:HostWindow'
})
#ENDEVENT

#------------------- EVENT 00000065 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'ActivationChange'
,'object'           :'[1]kqtHostWindow:HostWindow'
})
#ENDEVENT

#------------------- EVENT 00000066 -------------------
macroplay.event('QT', {
'button'            :'NoButton'
,'buttons'          :'NoButton'
,'delay'            :'309'
,'eventName'        :'MouseMove'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'x'                :'63'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000067 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'7'
,'eventName'        :'MouseButtonPress'
,'lineEditCursor'   :'0'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'x'                :'63'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000068 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'lineEditCursor'   :'0'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'x'                :'63'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000069 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'268'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'33554432'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000070 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'33554432'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000071 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'82'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'33554432'
,'text'             :'R'
})
#ENDEVENT

#------------------- EVENT 00000072 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'82'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'33554432'
,'text'             :'R'
})
#ENDEVENT

#------------------- EVENT 00000073 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'0'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000074 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'82'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'0'
,'text'             :'r'
})
#ENDEVENT

#------------------- EVENT 00000075 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'69'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'0'
,'text'             :'e'
})
#ENDEVENT

#------------------- EVENT 00000076 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'69'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'0'
,'text'             :'e'
})
#ENDEVENT

#------------------- EVENT 00000077 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'69'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'0'
,'text'             :'e'
})
#ENDEVENT

#------------------- EVENT 00000078 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'86'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'0'
,'text'             :'v'
})
#ENDEVENT

#------------------- EVENT 00000079 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'86'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'0'
,'text'             :'v'
})
#ENDEVENT

#------------------- EVENT 00000080 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'86'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'0'
,'text'             :'v'
})
#ENDEVENT

#------------------- EVENT 00000081 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'32'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'0'
,'text'             :' '
})
#ENDEVENT

#------------------- EVENT 00000082 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'32'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'0'
,'text'             :' '
})
#ENDEVENT

#------------------- EVENT 00000083 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'32'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'0'
,'text'             :' '
})
#ENDEVENT

#------------------- EVENT 00000084 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'33554432'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000085 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'33554432'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000086 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'66'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'33554432'
,'text'             :'B'
})
#ENDEVENT

#------------------- EVENT 00000087 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'66'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'33554432'
,'text'             :'B'
})
#ENDEVENT

#------------------- EVENT 00000088 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'0'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000089 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'66'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'0'
,'text'             :'b'
})
#ENDEVENT

#------------------- EVENT 00000090 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'70'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777220'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'0'
,'text'             :'\r'
})
#ENDEVENT

#------------------- EVENT 00000091 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'16777220'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog/[1]boardTitle:QLineEdit'
,'state'            :'0'
,'text'             :'\r'
})
#ENDEVENT

#------------------- EVENT 00000092 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'WindowDeactivate'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog'
})
#ENDEVENT

#------------------- EVENT 00000093 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'ActivationChange'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]boardSettingsDialog:BoardSettingsDialog'
})
#ENDEVENT

#------------------- EVENT 00000094 -------------------
macroplay.event('QT', {
'buttonText'        :'Board Settings...'
,'count'            :'1'
,'delay'            :'29'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'16777220'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]settingsButton:QPushButton'
,'state'            :'0'
,'text'             :'\r'
})
#ENDEVENT

#------------------- EVENT 00000095 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'302'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_tabbar:QTabBar'
,'tabText'          :'Layers'
,'x'                :'116'
,'y'                :'12'
})
#ENDEVENT

#------------------- EVENT 00000096 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_tabbar:QTabBar'
,'x'                :'116'
,'y'                :'12'
})
#ENDEVENT

#------------------- EVENT 00000097 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'WindowActivate'
,'object'           :'[1]kqtHostWindow:HostWindow'
})
#ENDEVENT

#------------------- EVENT 00000098 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'ActivationChange'
,'object'           :'[1]kqtHostWindow:HostWindow'
})
#ENDEVENT

#------------------- EVENT 00000099 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'323'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]layersPage:QWidget/[1]layerList:QListWidget/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewRow'          :'2'
,'viewText'         :'Inner2'
,'viewW'            :'616'
,'viewX'            :'0'
,'viewY'            :'28'
,'x'                :'307'
,'y'                :'34'
})
#ENDEVENT

#------------------- EVENT 00000100 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]layersPage:QWidget/[1]layerList:QListWidget/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewRow'          :'2'
,'viewText'         :'Inner2'
,'viewW'            :'616'
,'viewX'            :'0'
,'viewY'            :'28'
,'x'                :'307'
,'y'                :'34'
})
#ENDEVENT

#------------------- EVENT 00000101 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'Clear Notes...'
,'buttons'          :'LeftButton'
,'delay'            :'271'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]layersPage:QWidget/[1]clearNotesButton:QPushButton'
,'x'                :'152'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000102 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'Clear Notes...'
,'buttons'          :'NoButton'
,'delay'            :'1'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]layersPage:QWidget/[1]clearNotesButton:QPushButton'
,'x'                :'152'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000103 -------------------
macroplay.event('QT', {
'buttonText'        :'Clear Notes...'
,'delay'            :'2'
,'eventName'        :'UNKNOWN:23'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]layersPage:QWidget/[1]clearNotesButton:QPushButton'
})
#ENDEVENT

#------------------- EVENT 00000104 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'WindowActivate'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]qtKeltaMsgBoxDlg:qtKeltaMsgBoxDlg'
})
#ENDEVENT

#------------------- EVENT 00000105 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'ActivationChange'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]qtKeltaMsgBoxDlg:qtKeltaMsgBoxDlg'
})
#ENDEVENT

#------------------- EVENT 00000106 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'WindowDeactivate'
,'object'           :'[1]kqtHostWindow:HostWindow'
})
#ENDEVENT

#------------------- EVENT 00000107 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'ActivationChange'
,'object'           :'[1]kqtHostWindow:HostWindow'
})
#ENDEVENT

#------------------- EVENT 00000108 -------------------
macroplay.event('QT', {
'button'            :'NoButton'
,'buttonText'       :'Don\'t ask me this again.'
,'buttons'          :'NoButton'
,'delay'            :'312'
,'eventName'        :'MouseMove'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]qtKeltaMsgBoxDlg:qtKeltaMsgBoxDlg/[1]checkBoxDontAskAgain:QCheckBox'
,'x'                :'83'
,'y'                :'9'
})
#ENDEVENT

#------------------- EVENT 00000109 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'Don\'t ask me this again.'
,'buttons'          :'LeftButton'
,'delay'            :'7'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]qtKeltaMsgBoxDlg:qtKeltaMsgBoxDlg/[1]checkBoxDontAskAgain:QCheckBox'
,'x'                :'83'
,'y'                :'9'
})
#ENDEVENT

#------------------- EVENT 00000110 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'Don\'t ask me this again.'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]qtKeltaMsgBoxDlg:qtKeltaMsgBoxDlg/[1]checkBoxDontAskAgain:QCheckBox'
,'x'                :'83'
,'y'                :'9'
})
#ENDEVENT

#------------------- EVENT 00000111 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'&Yes'
,'buttons'          :'LeftButton'
,'delay'            :'273'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]qtKeltaMsgBoxDlg:qtKeltaMsgBoxDlg/[1]buttonYes:QPushButton'
,'x'                :'39'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000112 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'&Yes'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]qtKeltaMsgBoxDlg:qtKeltaMsgBoxDlg/[1]buttonYes:QPushButton'
,'x'                :'39'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000113 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'WindowDeactivate'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]qtKeltaMsgBoxDlg:qtKeltaMsgBoxDlg'
})
#ENDEVENT

#------------------- EVENT 00000114 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'ActivationChange'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]qtKeltaMsgBoxDlg:qtKeltaMsgBoxDlg'
})
#ENDEVENT

#------------------- EVENT 00000115 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'325'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_tabbar:QTabBar'
,'tabText'          :'Properties'
,'x'                :'42'
,'y'                :'12'
})
#ENDEVENT

#------------------- EVENT 00000116 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_tabbar:QTabBar'
,'x'                :'42'
,'y'                :'12'
})
#ENDEVENT

#------------------- EVENT 00000117 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'WindowActivate'
,'object'           :'[1]kqtHostWindow:HostWindow'
})
#ENDEVENT

#------------------- EVENT 00000118 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'ActivationChange'
,'object'           :'[1]kqtHostWindow:HostWindow'
})
#ENDEVENT

#------------------- EVENT 00000119 -------------------
macroplay.event('QT', {
'button'            :'NoButton'
,'buttons'          :'NoButton'
,'delay'            :'316'
,'eventName'        :'MouseMove'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget'
,'viewCol'          :'1'
,'viewColHead'      :'Footprint'
,'viewH'            :'29'
,'viewRow'          :'0'
,'viewRowHead'      :'1'
,'viewText'         :'0603'
,'viewW'            :'99'
,'viewX'            :'100'
,'viewY'            :'0'
,'x'                :'149'
,'y'                :'14'
})
#ENDEVENT

#------------------- EVENT 00000120 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'11'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget'
,'viewCol'          :'1'
,'viewColHead'      :'Footprint'
,'viewH'            :'29'
,'viewRow'          :'0'
,'viewRowHead'      :'1'
,'viewText'         :'0603'
,'viewW'            :'99'
,'viewX'            :'100'
,'viewY'            :'0'
,'x'                :'149'
,'y'                :'14'
})
#ENDEVENT

#------------------- EVENT 00000121 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'1'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget'
,'viewCol'          :'1'
,'viewColHead'      :'Footprint'
,'viewH'            :'29'
,'viewRow'          :'0'
,'viewRowHead'      :'1'
,'viewText'         :'0603'
,'viewW'            :'99'
,'viewX'            :'100'
,'viewY'            :'0'
,'x'                :'149'
,'y'                :'14'
})
#ENDEVENT

#------------------- EVENT 00000122 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'78'
,'eventName'        :'MouseButtonDblClick'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget'
,'viewCol'          :'1'
,'viewColHead'      :'Footprint'
,'viewH'            :'29'
,'viewRow'          :'0'
,'viewRowHead'      :'1'
,'viewText'         :'0603'
,'viewW'            :'99'
,'viewX'            :'100'
,'viewY'            :'0'
,'x'                :'149'
,'y'                :'14'
})
#ENDEVENT

#------------------- EVENT 00000123 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'4'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget/[1]:KQTableComboBox/[1]:QComboBoxPrivateContainer/[1]:QComboBoxListView/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'22'
,'viewRow'          :'1'
,'viewText'         :'0603'
,'viewW'            :'165'
,'viewX'            :'0'
,'viewY'            :'22'
,'x'                :'48'
,'y'                :'35'
})
#ENDEVENT

#------------------- EVENT 00000124 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'UNKNOWN:23'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget/[1]:KQTableComboBox'
})
#ENDEVENT

#------------------- EVENT 00000125 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'733'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777237'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget/[1]:KQTableComboBox/[1]:QComboBoxPrivateContainer/[1]:QComboBoxListView'
,'state'            :'0'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000126 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'16777237'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget/[1]:KQTableComboBox/[1]:QComboBoxPrivateContainer/[1]:QComboBoxListView'
,'state'            :'0'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000127 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'30'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'16777237'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget/[1]:KQTableComboBox/[1]:QComboBoxPrivateContainer/[1]:QComboBoxListView'
,'state'            :'0'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000128 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'237'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777220'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget/[1]:KQTableComboBox/[1]:QComboBoxPrivateContainer/[1]:QComboBoxListView'
,'state'            :'0'
,'text'             :'\r'
})
#ENDEVENT

#------------------- EVENT 00000129 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'2'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777220'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget/[1]:KQTableComboBox/[1]:QComboBoxPrivateContainer'
,'state'            :'0'
,'text'             :'\r'
})
#ENDEVENT

#------------------- EVENT 00000130 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'16777220'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget/[1]:KQTableComboBox/[1]:QComboBoxPrivateContainer/[1]:QComboBoxListView'
,'state'            :'0'
,'text'             :'\r'
})
#ENDEVENT

#------------------- EVENT 00000131 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'27'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'16777220'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget/[1]:KQTableComboBox/[1]:QComboBoxPrivateContainer/[1]:QComboBoxListView'
,'state'            :'0'
,'text'             :'\r'
})
#ENDEVENT

#------------------- EVENT 00000132 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'234'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777220'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget/[1]:KQTableComboBox/[1]:QComboBoxPrivateContainer/[1]:QComboBoxListView'
,'state'            :'0'
,'text'             :'\r'
})
#ENDEVENT

#------------------- EVENT 00000133 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777220'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget/[1]:KQTableComboBox/[1]:QComboBoxPrivateContainer'
,'state'            :'0'
,'text'             :'\r'
})
#ENDEVENT

#------------------- EVENT 00000134 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'16777220'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget/[1]:KQTableComboBox/[1]:QComboBoxPrivateContainer/[1]:QComboBoxListView'
,'state'            :'0'
,'text'             :'\r'
})
#ENDEVENT

#------------------- EVENT 00000135 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'UNKNOWN:23'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget/[1]:KQTableComboBox'
})
#ENDEVENT

#------------------- EVENT 00000136 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'29'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'16777220'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget/[1]:KQTableComboBox'
,'state'            :'0'
,'text'             :'\r'
})
#ENDEVENT

#------------------- EVENT 00000137 -------------------
macroplay.event('QT', {
'button'            :'NoButton'
,'buttons'          :'NoButton'
,'delay'            :'788'
,'eventName'        :'MouseMove'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget'
,'viewCol'          :'2'
,'viewColHead'      :'Value'
,'viewH'            :'29'
,'viewRow'          :'0'
,'viewRowHead'      :'1'
,'viewText'         :'10k'
,'viewW'            :'99'
,'viewX'            :'200'
,'viewY'            :'0'
,'x'                :'249'
,'y'                :'14'
})
#ENDEVENT

#------------------- EVENT 00000138 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'12'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget'
,'viewCol'          :'2'
,'viewColHead'      :'Value'
,'viewH'            :'29'
,'viewRow'          :'0'
,'viewRowHead'      :'1'
,'viewText'         :'10k'
,'viewW'            :'99'
,'viewX'            :'200'
,'viewY'            :'0'
,'x'                :'249'
,'y'                :'14'
})
#ENDEVENT

#------------------- EVENT 00000139 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'2'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget'
,'viewCol'          :'2'
,'viewColHead'      :'Value'
,'viewH'            :'29'
,'viewRow'          :'0'
,'viewRowHead'      :'1'
,'viewText'         :'10k'
,'viewW'            :'99'
,'viewX'            :'200'
,'viewY'            :'0'
,'x'                :'249'
,'y'                :'14'
})
#ENDEVENT

#------------------- EVENT 00000140 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'265'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus'
,'state'            :'33554432'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000141 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus'
,'state'            :'33554432'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000142 -------------------
macroplay.event('QT', {
'button'            :'NoButton'
,'buttons'          :'NoButton'
,'delay'            :'41'
,'eventName'        :'MouseMove'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget'
,'viewCol'          :'2'
,'viewColHead'      :'Value'
,'viewH'            :'29'
,'viewRow'          :'1'
,'viewRowHead'      :'2'
,'viewText'         :'4k7'
,'viewW'            :'99'
,'viewX'            :'200'
,'viewY'            :'30'
,'x'                :'249'
,'y'                :'44'
})
#ENDEVENT

#------------------- EVENT 00000143 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'14'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget'
,'viewCol'          :'2'
,'viewColHead'      :'Value'
,'viewH'            :'29'
,'viewRow'          :'1'
,'viewRowHead'      :'2'
,'viewText'         :'4k7'
,'viewW'            :'99'
,'viewX'            :'200'
,'viewY'            :'30'
,'x'                :'249'
,'y'                :'44'
})
#ENDEVENT

#------------------- EVENT 00000144 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'1'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget'
,'viewCol'          :'2'
,'viewColHead'      :'Value'
,'viewH'            :'29'
,'viewRow'          :'1'
,'viewRowHead'      :'2'
,'viewText'         :'4k7'
,'viewW'            :'99'
,'viewX'            :'200'
,'viewY'            :'30'
,'x'                :'249'
,'y'                :'44'
})
#ENDEVENT

#------------------- EVENT 00000145 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'266'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus'
,'state'            :'0'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000146 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'37'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777249'
,'modifiers'        :'67108864'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus'
,'state'            :'67108864'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000147 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'16777249'
,'modifiers'        :'67108864'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus'
,'state'            :'67108864'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000148 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'31'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'67'
,'modifiers'        :'67108864'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus'
,'state'            :'67108864'
,'text'             :'\x03'
})
#ENDEVENT

#------------------- EVENT 00000149 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'67'
,'modifiers'        :'67108864'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus'
,'state'            :'67108864'
,'text'             :'\x03'
})
#ENDEVENT

#------------------- EVENT 00000150 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'31'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'16777249'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus'
,'state'            :'0'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000151 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'31'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'67'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus'
,'state'            :'0'
,'text'             :'c'
})
#ENDEVENT

#------------------- EVENT 00000152 -------------------
macroplay.event('QT', {
'button'            :'NoButton'
,'buttons'          :'NoButton'
,'delay'            :'219'
,'eventName'        :'MouseMove'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget'
,'viewCol'          :'2'
,'viewColHead'      :'Value'
,'viewH'            :'29'
,'viewRow'          :'2'
,'viewRowHead'      :'3'
,'viewText'         :'100n'
,'viewW'            :'99'
,'viewX'            :'200'
,'viewY'            :'60'
,'x'                :'249'
,'y'                :'74'
})
#ENDEVENT

#------------------- EVENT 00000153 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'4'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget'
,'viewCol'          :'2'
,'viewColHead'      :'Value'
,'viewH'            :'29'
,'viewRow'          :'2'
,'viewRowHead'      :'3'
,'viewText'         :'100n'
,'viewW'            :'99'
,'viewX'            :'200'
,'viewY'            :'60'
,'x'                :'249'
,'y'                :'74'
})
#ENDEVENT

#------------------- EVENT 00000154 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget'
,'viewCol'          :'2'
,'viewColHead'      :'Value'
,'viewH'            :'29'
,'viewRow'          :'2'
,'viewRowHead'      :'3'
,'viewText'         :'100n'
,'viewW'            :'99'
,'viewX'            :'200'
,'viewY'            :'60'
,'x'                :'249'
,'y'                :'74'
})
#ENDEVENT

#------------------- EVENT 00000155 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'265'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777249'
,'modifiers'        :'67108864'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus'
,'state'            :'67108864'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000156 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'16777249'
,'modifiers'        :'67108864'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus'
,'state'            :'67108864'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000157 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'30'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'86'
,'modifiers'        :'67108864'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus'
,'state'            :'67108864'
,'text'             :'\x16'
})
#ENDEVENT

#------------------- EVENT 00000158 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'86'
,'modifiers'        :'67108864'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus'
,'state'            :'67108864'
,'text'             :'\x16'
})
#ENDEVENT

#------------------- EVENT 00000159 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'30'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'16777249'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus'
,'state'            :'0'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000160 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'30'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'86'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus'
,'state'            :'0'
,'text'             :'v'
})
#ENDEVENT

#------------------- EVENT 00000161 -------------------
macroplay.event('QT', {
'button'            :'NoButton'
,'buttons'          :'NoButton'
,'delay'            :'227'
,'eventName'        :'MouseMove'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget'
,'viewCol'          :'2'
,'viewColHead'      :'Value'
,'viewH'            :'29'
,'viewRow'          :'0'
,'viewRowHead'      :'1'
,'viewText'         :'10k'
,'viewW'            :'99'
,'viewX'            :'200'
,'viewY'            :'0'
,'x'                :'249'
,'y'                :'14'
})
#ENDEVENT

#------------------- EVENT 00000162 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'...'
,'buttons'          :'LeftButton'
,'delay'            :'64'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]dummyButton:QPushButton'
,'x'                :'9'
,'y'                :'14'
})
#ENDEVENT

#------------------- EVENT 00000163 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'...'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]dummyButton:QPushButton'
,'x'                :'9'
,'y'                :'14'
})
#ENDEVENT

#------------------- EVENT 00000164 -------------------
macroplay.event('QT', {
'delay'             :'7'
,'eventName'        :'UNKNOWN:23'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus'
})
#ENDEVENT

#------------------- EVENT 00000165 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'WindowActivate'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]SelectStringDialog:KQT::SelectStringDlg'
})
#ENDEVENT

#------------------- EVENT 00000166 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'ActivationChange'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]SelectStringDialog:KQT::SelectStringDlg'
})
#ENDEVENT

#------------------- EVENT 00000167 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'WindowDeactivate'
,'object'           :'[1]kqtHostWindow:HostWindow'
})
#ENDEVENT

#------------------- EVENT 00000168 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'ActivationChange'
,'object'           :'[1]kqtHostWindow:HostWindow'
})
#ENDEVENT

#------------------- EVENT 00000169 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'309'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777237'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]SelectStringDialog:KQT::SelectStringDlg/[1]layoutWidget:QWidget/[1]listWidget:QListWidget'
,'state'            :'0'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000170 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'16777237'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]SelectStringDialog:KQT::SelectStringDlg/[1]layoutWidget:QWidget/[1]listWidget:QListWidget'
,'state'            :'0'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000171 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'30'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'16777237'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]SelectStringDialog:KQT::SelectStringDlg/[1]layoutWidget:QWidget/[1]listWidget:QListWidget'
,'state'            :'0'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000172 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'236'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777220'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]SelectStringDialog:KQT::SelectStringDlg/[1]layoutWidget:QWidget/[1]listWidget:QListWidget'
,'state'            :'0'
,'text'             :'\r'
})
#ENDEVENT

#------------------- EVENT 00000173 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'16777220'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]SelectStringDialog:KQT::SelectStringDlg/[1]layoutWidget:QWidget/[1]listWidget:QListWidget'
,'state'            :'0'
,'text'             :'\r'
})
#ENDEVENT

#------------------- EVENT 00000174 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'WindowDeactivate'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]SelectStringDialog:KQT::SelectStringDlg'
})
#ENDEVENT

#------------------- EVENT 00000175 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'ActivationChange'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]SelectStringDialog:KQT::SelectStringDlg'
})
#ENDEVENT

#------------------- EVENT 00000176 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'30'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'16777220'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus'
,'state'            :'0'
,'text'             :'\r'
})
#ENDEVENT

#------------------- EVENT 00000177 -------------------
macroplay.event('QT', {
'button'            :'NoButton'
,'buttons'          :'NoButton'
,'delay'            :'287'
,'eventName'        :'MouseMove'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget'
,'viewCol'          :'4'
,'viewColHead'      :'Locked'
,'viewH'            :'29'
,'viewRow'          :'1'
,'viewRowHead'      :'2'
,'viewText'         :''
,'viewW'            :'220'
,'viewX'            :'400'
,'viewY'            :'30'
,'x'                :'409'
,'y'                :'44'
})
#ENDEVENT

#------------------- EVENT 00000178 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'7'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget'
,'viewCol'          :'4'
,'viewColHead'      :'Locked'
,'viewH'            :'29'
,'viewRow'          :'1'
,'viewRowHead'      :'2'
,'viewText'         :''
,'viewW'            :'220'
,'viewX'            :'400'
,'viewY'            :'30'
,'x'                :'409'
,'y'                :'44'
})
#ENDEVENT

#------------------- EVENT 00000179 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]propertyGrid:KQTableWidgetPlus/[1]KQTableViewPort:QWidget'
,'viewCol'          :'4'
,'viewColHead'      :'Locked'
,'viewH'            :'29'
,'viewRow'          :'1'
,'viewRowHead'      :'2'
,'viewText'         :''
,'viewW'            :'220'
,'viewX'            :'400'
,'viewY'            :'30'
,'x'                :'409'
,'y'                :'44'
})
#ENDEVENT

#------------------- EVENT 00000180 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'WindowActivate'
,'object'           :'[1]kqtHostWindow:HostWindow'
})
#ENDEVENT

#------------------- EVENT 00000181 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'ActivationChange'
,'object'           :'[1]kqtHostWindow:HostWindow'
})
#ENDEVENT

#------------------- EVENT 00000182 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'278'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]designTree:KQDesignViewTree/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewRow'          :'3'
,'viewText'         :'Components'
,'viewW'            :'234'
,'viewX'            :'20'
,'viewY'            :'42'
,'x'                :'136'
,'y'                :'48'
})
#ENDEVENT

#------------------- EVENT 00000183 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'3'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]designTree:KQDesignViewTree/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewRow'          :'3'
,'viewText'         :'Components'
,'viewW'            :'234'
,'viewX'            :'20'
,'viewY'            :'42'
,'x'                :'136'
,'y'                :'48'
})
#ENDEVENT

#------------------- EVENT 00000184 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'76'
,'eventName'        :'MouseButtonDblClick'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]designTree:KQDesignViewTree/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewRow'          :'3'
,'viewText'         :'Components'
,'viewW'            :'234'
,'viewX'            :'20'
,'viewY'            :'42'
,'x'                :'136'
,'y'                :'48'
})
#ENDEVENT

#------------------- EVENT 00000185 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'5'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]designTree:KQDesignViewTree/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewRow'          :'3'
,'viewText'         :'Components'
,'viewW'            :'220'
,'viewX'            :'20'
,'viewY'            :'42'
,'x'                :'136'
,'y'                :'48'
})
#ENDEVENT

#------------------- EVENT 00000186 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'337'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]designTree:KQDesignViewTree/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewParent'       :'3'
,'viewParentText'   :'Components'
,'viewRow'          :'14'
,'viewText'         :'R3'
,'viewW'            :'200'
,'viewX'            :'40'
,'viewY'            :'252'
,'x'                :'139'
,'y'                :'258'
})
#ENDEVENT

#------------------- EVENT 00000187 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'2'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]designTree:KQDesignViewTree/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewParent'       :'3'
,'viewParentText'   :'Components'
,'viewRow'          :'14'
,'viewText'         :'R3'
,'viewW'            :'200'
,'viewX'            :'40'
,'viewY'            :'252'
,'x'                :'139'
,'y'                :'258'
})
#ENDEVENT

#------------------- EVENT 00000188 -------------------
macroplay.event('QT', {
'button'            :'NoButton'
,'buttons'          :'NoButton'
,'delay'            :'264'
,'eventName'        :'MouseMove'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]selectionBar:KQDesignViewTreeHelper/[1]:QLineEdit'
,'x'                :'82'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000189 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'11'
,'eventName'        :'MouseButtonPress'
,'lineEditCursor'   :'0'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]selectionBar:KQDesignViewTreeHelper/[1]:QLineEdit'
,'x'                :'82'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000190 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'2'
,'eventName'        :'MouseButtonRelease'
,'lineEditCursor'   :'0'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]selectionBar:KQDesignViewTreeHelper/[1]:QLineEdit'
,'x'                :'82'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000191 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'266'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]selectionBar:KQDesignViewTreeHelper/[1]:QLineEdit'
,'state'            :'33554432'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000192 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]selectionBar:KQDesignViewTreeHelper/[1]:QLineEdit'
,'state'            :'33554432'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000193 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'67'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]selectionBar:KQDesignViewTreeHelper/[1]:QLineEdit'
,'state'            :'33554432'
,'text'             :'C'
})
#ENDEVENT

#------------------- EVENT 00000194 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'67'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]selectionBar:KQDesignViewTreeHelper/[1]:QLineEdit'
,'state'            :'33554432'
,'text'             :'C'
})
#ENDEVENT

#------------------- EVENT 00000195 -------------------
macroplay.event('QT', {
'delay'             :'2'
,'eventName'        :'UNKNOWN:23'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]selectionBar:KQDesignViewTreeHelper/[1]:QLineEdit'
})
#ENDEVENT

#------------------- EVENT 00000196 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'12'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'0'
,'object'           :'[1]:QListView'
,'state'            :'0'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000197 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'67'
,'modifiers'        :'0'
,'object'           :'[1]:QListView'
,'state'            :'0'
,'text'             :'c'
})
#ENDEVENT

#------------------- EVENT 00000198 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'49'
,'modifiers'        :'0'
,'object'           :'[1]:QListView'
,'state'            :'0'
,'text'             :'1'
})
#ENDEVENT

#------------------- EVENT 00000199 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'49'
,'modifiers'        :'0'
,'object'           :'[1]:QListView'
,'state'            :'0'
,'text'             :'1'
})
#ENDEVENT

#------------------- EVENT 00000200 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'49'
,'modifiers'        :'0'
,'object'           :'[1]:QListView'
,'state'            :'0'
,'text'             :'1'
})
#ENDEVENT

#------------------- EVENT 00000201 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'33554432'
,'object'           :'[1]:QListView'
,'state'            :'33554432'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000202 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'33554432'
,'object'           :'[1]:QListView'
,'state'            :'33554432'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000203 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'42'
,'modifiers'        :'33554432'
,'object'           :'[1]:QListView'
,'state'            :'33554432'
,'text'             :'*'
})
#ENDEVENT

#------------------- EVENT 00000204 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'42'
,'modifiers'        :'33554432'
,'object'           :'[1]:QListView'
,'state'            :'33554432'
,'text'             :'*'
})
#ENDEVENT

#------------------- EVENT 00000205 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'UNKNOWN:23'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]selectionBar:KQDesignViewTreeHelper/[1]:QLineEdit'
})
#ENDEVENT

#------------------- EVENT 00000206 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'14'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]selectionBar:KQDesignViewTreeHelper/[1]:QLineEdit'
,'state'            :'0'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000207 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'56'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]selectionBar:KQDesignViewTreeHelper/[1]:QLineEdit'
,'state'            :'0'
,'text'             :'8'
})
#ENDEVENT

#------------------- EVENT 00000208 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'+'
,'buttons'          :'LeftButton'
,'delay'            :'43'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]selectionBar:KQDesignViewTreeHelper/[1]:QPushButton'
,'x'                :'11'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000209 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'+'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]selectionBar:KQDesignViewTreeHelper/[1]:QPushButton'
,'x'                :'11'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000210 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'275'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_tabbar:QTabBar'
,'tabText'          :'Pins'
,'x'                :'292'
,'y'                :'12'
})
#ENDEVENT

#------------------- EVENT 00000211 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'3'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_tabbar:QTabBar'
,'x'                :'292'
,'y'                :'12'
})
#ENDEVENT

#------------------- EVENT 00000212 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'322'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]pinsPage:QWidget/[1]pinList:PinList/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewRow'          :'1'
,'viewText'         :'R2'
,'viewW'            :'79'
,'viewX'            :'20'
,'viewY'            :'14'
,'x'                :'59'
,'y'                :'20'
})
#ENDEVENT

#------------------- EVENT 00000213 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'3'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]pinsPage:QWidget/[1]pinList:PinList/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewRow'          :'1'
,'viewText'         :'R2'
,'viewW'            :'79'
,'viewX'            :'20'
,'viewY'            :'14'
,'x'                :'59'
,'y'                :'20'
})
#ENDEVENT

#------------------- EVENT 00000214 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'77'
,'eventName'        :'MouseButtonDblClick'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]pinsPage:QWidget/[1]pinList:PinList/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewRow'          :'1'
,'viewText'         :'R2'
,'viewW'            :'79'
,'viewX'            :'20'
,'viewY'            :'14'
,'x'                :'59'
,'y'                :'20'
})
#ENDEVENT

#------------------- EVENT 00000215 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'17'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]pinsPage:QWidget/[1]pinList:PinList/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewRow'          :'1'
,'viewText'         :'R2'
,'viewW'            :'79'
,'viewX'            :'20'
,'viewY'            :'14'
,'x'                :'59'
,'y'                :'20'
})
#ENDEVENT

#------------------- EVENT 00000216 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'273'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]pinsPage:QWidget/[1]pinList:PinList/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewParent'       :'1'
,'viewParentText'   :'R2'
,'viewRow'          :'1'
,'viewText'         :'R2<2'
,'viewW'            :'59'
,'viewX'            :'40'
,'viewY'            :'42'
,'x'                :'69'
,'y'                :'48'
})
#ENDEVENT

#------------------- EVENT 00000217 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'2'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]pinsPage:QWidget/[1]pinList:PinList/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewParent'       :'1'
,'viewParentText'   :'R2'
,'viewRow'          :'1'
,'viewText'         :'R2<2'
,'viewW'            :'59'
,'viewX'            :'40'
,'viewY'            :'42'
,'x'                :'69'
,'y'                :'48'
})
#ENDEVENT

# ---- checks: what the session must have achieved ----
MAIN = '[1]kqtHostWindow:HostWindow'
PAGES = MAIN + '/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget'
GRID = PAGES + '/[1]propertyGrid:KQTableWidgetPlus'
grid = macroplay.getTable(GRID)
assert 'row: 1\ncolumn: Footprint\nText: 0805\n' in grid, grid
assert 'row: 1\ncolumn: Value\nText: 22k\n' in grid, grid
assert 'row: 2\ncolumn: Locked\nEditable: false\nEnabled: true\nCheck Status: checked\n' in grid, grid
status = macroplay.getPropertyValue(MAIN + '/[1]:QStatusBar/[1]statusLabel:QLabel', 'text')
assert status == 'text: Pins: R1() R2(1,2) C1() U1()\n', status
notes = macroplay.getPropertyValue(PAGES + '/[1]notes:KQTextBrowser', 'plainText')
assert notes == 'plainText: \n', notes
tree = macroplay.getTree(MAIN + '/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]designTree:KQDesignViewTree')
assert '|--(1) Components\n|---(2) C1\n' in tree, tree  # opened: its parts are real items now
assert '|--(1) Nets\n|---(2) <Dummy Item>\n' in tree, tree  # never opened: still a placeholder

macroplay.stop()
