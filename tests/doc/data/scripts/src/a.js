document.write("[a]")
