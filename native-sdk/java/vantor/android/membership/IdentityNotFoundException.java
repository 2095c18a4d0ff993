package vantor.android.membership;

import vantor.android.VantorException;

public class IdentityNotFoundException extends VantorException {
    public IdentityNotFoundException(String message) {
        super(message);
    }
}
