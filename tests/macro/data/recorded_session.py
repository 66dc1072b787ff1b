# --------------------------------------------------------------
# MACROPLAY RECORDED SCRIPT VERSION 1.00
# --------------------------------------------------------------


#------------------- EVENT 00000001 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'OK'
,'buttons'          :'LeftButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]okButton:QPushButton'
,'x'                :'198'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000002 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'OK'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]okButton:QPushButton'
,'x'                :'198'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000003 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]tabs:QTabBar'
,'tabText'          :'Pins'
,'x'                :'76'
,'y'                :'12'
})
#ENDEVENT

#------------------- EVENT 00000004 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]tabs:QTabBar'
,'x'                :'76'
,'y'                :'12'
})
#ENDEVENT

#------------------- EVENT 00000005 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]list:QListView/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewRow'          :'2'
,'viewText'         :'gamma'
,'viewW'            :'396'
,'viewX'            :'0'
,'viewY'            :'28'
,'x'                :'197'
,'y'                :'34'
})
#ENDEVENT

#------------------- EVENT 00000006 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]list:QListView/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewRow'          :'2'
,'viewText'         :'gamma'
,'viewW'            :'396'
,'viewX'            :'0'
,'viewY'            :'28'
,'x'                :'197'
,'y'                :'34'
})
#ENDEVENT

#------------------- EVENT 00000007 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]table:QTableWidget/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'1'
,'viewColHead'      :'Width'
,'viewH'            :'29'
,'viewRow'          :'1'
,'viewRowHead'      :'R2'
,'viewText'         :'width R2'
,'viewW'            :'99'
,'viewX'            :'100'
,'viewY'            :'30'
,'x'                :'105'
,'y'                :'34'
})
#ENDEVENT

#------------------- EVENT 00000008 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]table:QTableWidget/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'1'
,'viewColHead'      :'Width'
,'viewH'            :'29'
,'viewRow'          :'1'
,'viewRowHead'      :'R2'
,'viewText'         :'width R2'
,'viewW'            :'99'
,'viewX'            :'100'
,'viewY'            :'30'
,'x'                :'105'
,'y'                :'34'
})
#ENDEVENT

#------------------- EVENT 00000009 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]tree:QTreeWidget/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewParent'       :'0 0'
,'viewParentText'   :'GND#@@#Nets'
,'viewRow'          :'0'
,'viewText'         :'GND.1'
,'viewW'            :'336'
,'viewX'            :'60'
,'viewY'            :'28'
,'x'                :'80'
,'y'                :'34'
})
#ENDEVENT

#------------------- EVENT 00000010 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]tree:QTreeWidget/[1]qt_scrollarea_viewport:QWidget'
,'viewCol'          :'0'
,'viewH'            :'14'
,'viewParent'       :'0 0'
,'viewParentText'   :'GND#@@#Nets'
,'viewRow'          :'0'
,'viewText'         :'GND.1'
,'viewW'            :'336'
,'viewX'            :'60'
,'viewY'            :'28'
,'x'                :'80'
,'y'                :'34'
})
#ENDEVENT

#------------------- EVENT 00000011 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonPress'
,'lineEditCursor'   :'2'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'x'                :'17'
,'y'                :'11'
})
#ENDEVENT

#------------------- EVENT 00000012 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'lineEditCursor'   :'2'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'x'                :'17'
,'y'                :'11'
})
#ENDEVENT

#------------------- EVENT 00000013 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'hadFocus'         :'1'
,'isAutoRepeat'     :'0'
,'key'              :'88'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'standardKey'      :''
,'state'            :'0'
,'text'             :'x'
})
#ENDEVENT

#------------------- EVENT 00000014 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'88'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'state'            :'0'
,'text'             :'x'
})
#ENDEVENT

#------------------- EVENT 00000015 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'hadFocus'         :'1'
,'isAutoRepeat'     :'0'
,'key'              :'89'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'standardKey'      :''
,'state'            :'0'
,'text'             :'y'
})
#ENDEVENT

#------------------- EVENT 00000016 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'89'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'state'            :'0'
,'text'             :'y'
})
#ENDEVENT

#------------------- EVENT 00000017 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'1'
,'editedObject'     :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'editedValue'      :'abxycdef'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]scroll:QScrollBar'
,'scrollValue'      :'10'
,'x'                :'215'
,'y'                :'6'
})
#ENDEVENT

#------------------- EVENT 00000018 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]scroll:QScrollBar'
,'x'                :'215'
,'y'                :'6'
})
#ENDEVENT

#------------------- EVENT 00000019 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'Remember'
,'buttons'          :'LeftButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]check:QCheckBox'
,'x'                :'8'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000020 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'Remember'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]check:QCheckBox'
,'x'                :'8'
,'y'                :'10'
})
#ENDEVENT

#------------------- EVENT 00000021 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'editedObject'     :'[1]fixtureWindow:EngineFixture/[1]check:QCheckBox'
,'editedValue'      :'checked'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'73'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'standardKey'      :''
,'state'            :'0'
,'text'             :'i'
})
#ENDEVENT

#------------------- EVENT 00000022 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'73'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'state'            :'0'
,'text'             :'i'
})
#ENDEVENT

#------------------- EVENT 00000023 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'84'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'standardKey'      :''
,'state'            :'0'
,'text'             :'t'
})
#ENDEVENT

#------------------- EVENT 00000024 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'84'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'state'            :'0'
,'text'             :'t'
})
#ENDEVENT

#------------------- EVENT 00000025 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'39'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'standardKey'      :''
,'state'            :'0'
,'text'             :'\''
})
#ENDEVENT

#------------------- EVENT 00000026 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'39'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'state'            :'0'
,'text'             :'\''
})
#ENDEVENT

#------------------- EVENT 00000027 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'83'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'standardKey'      :''
,'state'            :'0'
,'text'             :'s'
})
#ENDEVENT

#------------------- EVENT 00000028 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'83'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'state'            :'0'
,'text'             :'s'
})
#ENDEVENT

#------------------- EVENT 00000029 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'32'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'standardKey'      :''
,'state'            :'0'
,'text'             :' '
})
#ENDEVENT

#------------------- EVENT 00000030 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'32'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'state'            :'0'
,'text'             :' '
})
#ENDEVENT

#------------------- EVENT 00000031 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'92'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'standardKey'      :''
,'state'            :'0'
,'text'             :'\\'
})
#ENDEVENT

#------------------- EVENT 00000032 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'92'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'state'            :'0'
,'text'             :'\\'
})
#ENDEVENT

#------------------- EVENT 00000033 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'201'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'standardKey'      :''
,'state'            :'0'
,'text'             :'\xe9'
})
#ENDEVENT

#------------------- EVENT 00000034 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'201'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'state'            :'0'
,'text'             :'\xe9'
})
#ENDEVENT

#------------------- EVENT 00000035 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyPress'
,'isAutoRepeat'     :'0'
,'key'              :'33554431'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'standardKey'      :''
,'state'            :'0'
,'text'             :'\u65e5'
})
#ENDEVENT

#------------------- EVENT 00000036 -------------------
macroplay.event('QT', {
'count'             :'1'
,'delay'            :'0'
,'eventName'        :'KeyRelease'
,'isAutoRepeat'     :'0'
,'key'              :'33554431'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'state'            :'0'
,'text'             :'\u65e5'
})
#ENDEVENT

#------------------- EVENT 00000037 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'0'
,'editedObject'     :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'editedValue'      :'abxyit\'s \\\xe9\u65e5cdef'
,'eventName'        :'MouseButtonPress'
,'lineEditCursor'   :'0'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'x'                :'4'
,'y'                :'4'
})
#ENDEVENT

#------------------- EVENT 00000038 -------------------
macroplay.event('QT', {
'button'            :'NoButton'
,'buttons'          :'LeftButton'
,'delay'            :'0'
,'eventName'        :'MouseMove'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'x'                :'30'
,'y'                :'5'
})
#ENDEVENT

#------------------- EVENT 00000039 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'lineEditCursor'   :'4'
,'modifiers'        :'0'
,'object'           :'[1]fixtureWindow:EngineFixture/[1]edit:QLineEdit'
,'x'                :'30'
,'y'                :'5'
})
#ENDEVENT

macroplay.stop()
