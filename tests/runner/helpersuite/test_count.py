import helpers

helpers.finish_with_total(len('x' * 45))
