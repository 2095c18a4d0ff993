package vantor.android.membership;

import vantor.android.VantorException;

public class IdentityProviderNotFoundException extends VantorException {
    public IdentityProviderNotFoundException(String message) {
        super(message);
    }
}
