"""The bindings generator's parts, in the order a run uses them: types (the table language), model
(the tables read), keys (the key check), cpp and java (the writers). bindgen.py is the driver."""
