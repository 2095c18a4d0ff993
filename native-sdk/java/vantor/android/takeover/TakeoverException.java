package vantor.android.takeover;

import vantor.android.VantorException;

/** Base of the exceptions that end a takeover request. */
public class TakeoverException extends VantorException {
    public TakeoverException(String message) {
        super(message);
    }
}
