document.write("[b" + order + "]")
