# SPDX-License-Identifier: BSD-3-Clause
# Clicks the "Layers" tab through the path an older Qt gave the tab bar (it
# had no object name then). The lookup's special cases still find it.
macroplay.event('QT', {
'button'            :'LeftButton'
,'buttons'          :'LeftButton'
,'delay'            :'0'
,'eventName'        :'MouseButtonPress'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget/[1]:QTabBar'
,'tabText'          :'Layers'
,'x'                :'5'
,'y'                :'5'
})
#ENDEVENT
current = macroplay.getPropertyValue('[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget', 'currentIndex')
assert current == 'currentIndex: 1\n', current
macroplay.stop()
