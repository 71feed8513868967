// A comment that is never closed is a syntax error where it opens; nothing runs.
print("not printed");
var x = 1; /* this comment
never ends
