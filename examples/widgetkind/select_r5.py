# SPDX-License-Identifier: BSD-3-Clause
# Selects the part "R5" on the example board. Recorded with the parts in
# the order U1 R5 C3; the board kind finds R5 wherever it is drawn now.
#------------------- EVENT 00000001 -------------------
macroplay.event('QT', {
'boardPart'         :'R5'
,'button'           :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]board:QWidget'
,'x'                :'90'
,'y'                :'30'
})
#ENDEVENT

#------------------- EVENT 00000002 -------------------
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'NoButton'
,'delay'            :'80'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]board:QWidget'
,'x'                :'90'
,'y'                :'30'
})
#ENDEVENT

macroplay.stop()
