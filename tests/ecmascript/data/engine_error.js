// An engine error that nothing catches ends the run with the engine's message.
print("before");
undefinedFunction();
print("not reached");
