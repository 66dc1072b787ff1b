# SPDX-License-Identifier: BSD-3-Clause
# Answers kqt-xlibhost's question box with "Yes".
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'&Yes'
,'buttons'          :'LeftButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]mveditor:QWinWidget/[1]qtKeltaMsgBoxDlg:qtKeltaMsgBoxDlg/[1]buttonYes:QPushButton'
,'x'                :'10'
,'y'                :'10'
})
#ENDEVENT
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttonText'       :'&Yes'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonRelease'
,'modifiers'        :'0'
,'object'           :'[1]mveditor:QWinWidget/[1]qtKeltaMsgBoxDlg:qtKeltaMsgBoxDlg/[1]buttonYes:QPushButton'
,'x'                :'10'
,'y'                :'10'
})
#ENDEVENT
macroplay.stop()
