# SPDX-License-Identifier: BSD-3-Clause
# --------------------------------------------------------------
# MACROPLAY RECORDED SCRIPT VERSION 1.00
# --------------------------------------------------------------


#------------------- EVENT 00000001 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'318'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_tabbar:QTabBar'
,'tabText'          :'Board'
,'x'                :'178'
,'y'                :'12'
})
#ENDEVENT

#------------------- EVENT 00000002 -------------------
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

#------------------- EVENT 00000003 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'ApplicationActivated'
,'object'           :'[1]:KQApplication'
})
#ENDEVENT

#------------------- EVENT 00000004 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'UNKNOWN:214'
,'object'           :'[1]:KQApplication'
})
#ENDEVENT

#------------------- EVENT 00000005 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'WindowActivate'
,'object'           :'[1]kqtHostWindow:HostWindow'
})
#ENDEVENT

#------------------- EVENT 00000006 -------------------
macroplay.event('QT', {
'delay'             :'0'
,'eventName'        :'ActivationChange'
,'object'           :'[1]kqtHostWindow:HostWindow'
})
#ENDEVENT

#------------------- EVENT 00000007 -------------------
macroplay.event('QT', {
'button'            :'NoButton'
,'buttons'          :'NoButton'
,'delay'            :'316'
,'eventName'        :'MouseMove'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'x'                :'308'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000008 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'10'
,'eventName'        :'MouseButtonPress'
,'lineEditCursor'   :'0'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'x'                :'308'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000009 -------------------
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

#------------------- EVENT 00000010 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'278'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'standardKey'      :''
,'state'            :'33554432'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000011 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'standardKey'      :''
,'state'            :'33554432'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000012 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'77'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'standardKey'      :''
,'state'            :'33554432'
,'text'             :'M'
})
#ENDEVENT

#------------------- EVENT 00000013 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'77'
,'modifiers'        :'33554432'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'standardKey'      :''
,'state'            :'33554432'
,'text'             :'M'
})
#ENDEVENT

#------------------- EVENT 00000014 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'19'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'16777248'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :''
})
#ENDEVENT

#------------------- EVENT 00000015 -------------------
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

#------------------- EVENT 00000016 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'65'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'standardKey'      :''
,'state'            :'0'
,'text'             :'a'
})
#ENDEVENT

#------------------- EVENT 00000017 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'65'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'standardKey'      :''
,'state'            :'0'
,'text'             :'a'
})
#ENDEVENT

#------------------- EVENT 00000018 -------------------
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

#------------------- EVENT 00000019 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'15'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'73'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'standardKey'      :''
,'state'            :'0'
,'text'             :'i'
})
#ENDEVENT

#------------------- EVENT 00000020 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'73'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'standardKey'      :''
,'state'            :'0'
,'text'             :'i'
})
#ENDEVENT

#------------------- EVENT 00000021 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'17'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'73'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'i'
})
#ENDEVENT

#------------------- EVENT 00000022 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'17'
,'eventName'        :'ShortcutOverride'
,'isAutoRepeat'     :'0'
,'key'              :'78'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'standardKey'      :''
,'state'            :'0'
,'text'             :'n'
})
#ENDEVENT

#------------------- EVENT 00000023 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'78'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'standardKey'      :''
,'state'            :'0'
,'text'             :'n'
})
#ENDEVENT

#------------------- EVENT 00000024 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'17'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'78'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'state'            :'0'
,'text'             :'n'
})
#ENDEVENT

#------------------- EVENT 00000025 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'Apply'
,'buttons'          :'LeftButton'
,'delay'            :'45'
,'editedObject'     :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]boardName:QLineEdit'
,'editedValue'      :'Main'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]applyButton:QPushButton'
,'x'                :'152'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000026 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'Apply'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_stackedwidget:QStackedWidget/[1]boardPage:QWidget/[1]applyButton:QPushButton'
,'x'                :'152'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000027 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'273'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_tabbar:QTabBar'
,'tabText'          :'Layers'
,'x'                :'116'
,'y'                :'12'
})
#ENDEVENT

#------------------- EVENT 00000028 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'6'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]qt_tabwidget_tabbar:QTabBar'
,'x'                :'116'
,'y'                :'12'
})
#ENDEVENT

#------------------- EVENT 00000029 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'321'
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

#------------------- EVENT 00000030 -------------------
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

macroplay.stop()
