package vantor.android.membership;

import vantor.android.VantorException;

public class InvalidProfileException extends VantorException {
    public InvalidProfileException(String message) {
        super(message);
    }
}
