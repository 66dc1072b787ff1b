from helpers import finish_with_total

finish_with_total(sum(range(10)))
