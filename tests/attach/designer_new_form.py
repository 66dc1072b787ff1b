# Qt Designer, built without KQt: the new-form dialog creates the default
# template, which then shows in the form's area with its button box.
import kqt

kqt.click({'type': 'QPushButton', 'text': 'Create'})
form = {'name': 'Dialog', 'type': 'QDesignerDialog'}
kqt.wait_for(form, 10)
kqt.wait_for({'type': 'QPushButton', 'text': 'OK', 'parent': form}, 10)
assert not kqt.exists({'type': 'QPushButton', 'text': 'Create'}), 'the new-form dialog stayed open'
macroplay.stop()
