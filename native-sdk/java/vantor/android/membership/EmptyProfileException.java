package vantor.android.membership;

import vantor.android.VantorException;

public class EmptyProfileException extends VantorException {
    public EmptyProfileException(String message) {
        super(message);
    }
}
